/* Watches one pixel of the X screen as fast as the server answers (a read every few hundredths of a
   millisecond on a quiet machine), for the frames a monitor would show for a moment: the gauge lit
   through the black cover for a millisecond at a restack is missed by any screenshot taken now and
   then. With a compositor the root window is what the screen shows.
     pixel-watch X Y SECONDS LIMIT
   Reads the pixel at X Y for SECONDS and prints one line per run of reads in which a channel was
   above LIMIT ("lit"), then a summary:
     lit AT_MS FOR_MS R,G,B        (AT_MS from the start, FOR_MS from its first read to its last)
     reads N every US_MEAN us, largest gap US_MAX us, lit runs L
   Built and run by the screen tests on their session's display (cc pixel_watch.c -lX11). */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static double NowMs(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec * 1e3 + (double)t.tv_nsec / 1e6;
}

int main(int argc, char** argv) {
  if (argc != 5) {
    fprintf(stderr, "usage: pixel-watch X Y SECONDS LIMIT\n");
    return 2;
  }
  const int x = atoi(argv[1]), y = atoi(argv[2]), limit = atoi(argv[4]);
  const double seconds = atof(argv[3]);
  Display* d = XOpenDisplay(NULL);
  if (d == NULL) {
    fprintf(stderr, "pixel-watch: no display\n");
    return 2;
  }
  const Window root = DefaultRootWindow(d);
  const double start = NowMs(), end = start + seconds * 1e3;
  double last = start, largest_gap = 0, lit_from = 0, lit_last = 0;
  long reads = 0, runs = 0;
  unsigned lit_rgb = 0;
  int lit = 0;
  for (double now = start; now < end; now = NowMs()) {
    XImage* image = XGetImage(d, root, x, y, 1, 1, AllPlanes, ZPixmap);
    const double at = NowMs();
    if (image == NULL) continue;
    const unsigned long p = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    ++reads;
    if (at - last > largest_gap) largest_gap = at - last;
    last = at;
    const unsigned r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
    const int is_lit = (int)r > limit || (int)g > limit || (int)b > limit;
    if (is_lit && !lit) {
      lit_from = at;
      lit_rgb = (unsigned)(p & 0xffffff);
    }
    if (is_lit) lit_last = at;
    if (!is_lit && lit) {
      printf("lit %.1f %.2f %u,%u,%u\n", lit_from - start, lit_last - lit_from, lit_rgb >> 16, (lit_rgb >> 8) & 0xff,
             lit_rgb & 0xff);
      ++runs;
    }
    lit = is_lit;
  }
  if (lit) {
    printf("lit %.1f %.2f %u,%u,%u (still at the end)\n", lit_from - start, lit_last - lit_from, lit_rgb >> 16,
           (lit_rgb >> 8) & 0xff, lit_rgb & 0xff);
    ++runs;
  }
  printf("reads %ld every %.0f us, largest gap %.0f us, lit runs %ld\n", reads,
         reads ? (last - start) * 1e3 / (double)reads : 0.0, largest_gap * 1e3, runs);
  XCloseDisplay(d);
  return 0;
}
