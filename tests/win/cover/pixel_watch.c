/* Watches one pixel of the X screen as fast as the X server answers (XGetImage of the root, which with a
   compositor is what the screen shows), so that a frame of a millisecond or two is seen. Prints one line
   per run of reads alike, when the run ends:
     T R G B READS
   T: when the run's first read began, in milliseconds since the watch began; R G B: the colour; READS:
   how many reads in a row saw it. A line "begin" comes first, flushed once the first read is made (its
   caller may then make the change it watches for), and the last line is
     end T READS LARGEST
   T: the watch's length; READS: all reads; LARGEST: the longest time between two reads, in milliseconds.
   It stops after SECONDS, or once the colour has changed at least once and then stayed alike for
   STILL_MS (0: only after SECONDS).
     pixel-watch X Y SECONDS STILL_MS
   Built by the screen tests in their own folder (cc pixel_watch.c -lX11). */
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
    fprintf(stderr, "usage: pixel-watch X Y SECONDS STILL_MS\n");
    return 2;
  }
  const int x = atoi(argv[1]), y = atoi(argv[2]);
  const double seconds = atof(argv[3]), still_ms = atof(argv[4]);
  Display* display = XOpenDisplay(NULL);
  if (display == NULL) {
    fprintf(stderr, "pixel-watch: cannot open the display\n");
    return 2;
  }
  const Window root = DefaultRootWindow(display);
  const double start = NowMs();
  double run_start = 0, last_read = 0, largest = 0, now = 0;
  unsigned long colour = 0, reads = 0, run_reads = 0;
  int changed = 0;
  for (;;) {
    now = NowMs();
    if (now - start >= seconds * 1e3) break;
    if (changed && still_ms > 0 && now - (start + run_start) >= still_ms) break;
    XImage* image = XGetImage(display, root, x, y, 1, 1, AllPlanes, ZPixmap);
    if (image == NULL) {
      fprintf(stderr, "pixel-watch: cannot read the screen at %d,%d\n", x, y);
      return 1;
    }
    const unsigned long p = XGetPixel(image, 0, 0) & 0xFFFFFF;
    XDestroyImage(image);
    if (reads > 0 && now - last_read > largest) largest = now - last_read;
    last_read = now;
    if (reads == 0) {
      colour = p;
      printf("begin\n");
      fflush(stdout);
    } else if (p != colour) {
      printf("%.2f %lu %lu %lu %lu\n", run_start, colour >> 16, colour >> 8 & 255, colour & 255, run_reads);
      fflush(stdout);
      colour = p, run_start = now - start, run_reads = 0, changed = 1;
    }
    reads++, run_reads++;
  }
  printf("%.2f %lu %lu %lu %lu\n", run_start, colour >> 16, colour >> 8 & 255, colour & 255, run_reads);
  printf("end %.2f %lu %.2f\n", now - start, reads, largest);
  XCloseDisplay(display);
  return 0;
}
