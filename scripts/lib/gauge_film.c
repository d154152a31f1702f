/* Films the gauge for the tour's fade strip: grabs one part of the X screen again and again, a few
   hundred times a second, as fast as a flash of a few milliseconds at power-on needs, and prints one
   line per grab:
     T SUM FILE
   T: when the grab began, in milliseconds of the realtime clock (the tour's clock, $EPOCHREALTIME);
   SUM: the sum of every channel of every pixel of the part; FILE: the frame saved as a PPM in DIR, or
   "-" when it was not. A frame is saved when it is the first, when its sum has moved by a thirtieth of
   FULL since the last frame saved, or when it is darker than the grab before it by a hundredth of FULL
   (a flash or a flicker, kept to be seen); at most 200 frames are saved.
   It stops after SECONDS, or once the sum has stayed within half a percent of FULL (the whole gauge
   showing) for half a second.
     gauge-film WxH+X+Y FULL SECONDS DIR
   Built and run by scripts/lib/tour on its private display (cc gauge_film.c -lX11). */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

static double ClockMs(int clock) {
  struct timespec t;
  clock_gettime(clock, &t);
  return (double)t.tv_sec * 1e3 + (double)t.tv_nsec / 1e6;
}

static int SaveFrame(const char* path, XImage* image, int w, int h) {
  FILE* f = fopen(path, "wb");
  if (f == NULL) return 0;
  fprintf(f, "P6\n%d %d\n255\n", w, h);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      unsigned long p = XGetPixel(image, x, y);
      unsigned char rgb[3] = {(unsigned char)(p >> 16), (unsigned char)(p >> 8), (unsigned char)p};
      fwrite(rgb, 1, 3, f);
    }
  return fclose(f) == 0;
}

int main(int argc, char** argv) {
  int w, h, x, y;
  if (argc != 5 || sscanf(argv[1], "%dx%d+%d+%d", &w, &h, &x, &y) != 4 || w <= 0 || h <= 0) {
    fprintf(stderr, "usage: gauge-film WxH+X+Y FULL SECONDS DIR\n");
    return 2;
  }
  const double full = atof(argv[2]), seconds = atof(argv[3]);
  const char* dir = argv[4];
  Display* display = XOpenDisplay(NULL);
  if (display == NULL) {
    fprintf(stderr, "gauge-film: cannot open the display\n");
    return 2;
  }
  setvbuf(stdout, NULL, _IOLBF, 0);
  const Window root = DefaultRootWindow(display);
  const double start = ClockMs(CLOCK_MONOTONIC);
  double last_saved = -1, before = -1, full_since = -1;
  int saved = 0;
  for (;;) {
    const double now = ClockMs(CLOCK_MONOTONIC), stamp = ClockMs(CLOCK_REALTIME);
    if (now - start >= seconds * 1e3) break;
    XImage* image = XGetImage(display, root, x, y, (unsigned)w, (unsigned)h, AllPlanes, ZPixmap);
    if (image == NULL) {
      fprintf(stderr, "gauge-film: cannot read the screen at %s\n", argv[1]);
      return 1;
    }
    double sum = 0;
    for (int row = 0; row < h; row++)
      for (int col = 0; col < w; col++) {
        unsigned long p = XGetPixel(image, col, row);
        sum += (double)((p >> 16 & 255) + (p >> 8 & 255) + (p & 255));
      }
    char file[4096] = "-";
    const int first = last_saved < 0;
    const int moved = !first && (sum - last_saved >= full / 30 || last_saved - sum >= full / 30);
    const int darker = before >= 0 && before - sum >= full / 100;
    if ((first || moved || darker) && saved < 200) {
      snprintf(file, sizeof file, "%s/film-%03d.ppm", dir, saved + 1);
      if (!SaveFrame(file, image, w, h)) {
        fprintf(stderr, "gauge-film: cannot write %s\n", file);
        return 1;
      }
      saved++;
      last_saved = sum;
    }
    XDestroyImage(image);
    printf("%.0f %.0f %s\n", stamp, sum, file);
    before = sum;
    if (sum >= full * 0.995) {
      if (full_since < 0) full_since = now;
      if (now - full_since >= 500) break;
    } else {
      full_since = -1;
    }
    usleep(2000);
  }
  XCloseDisplay(display);
  return 0;
}
