/* Films the gauge for the tour: grabs its part of the X screen (with a compositor, what the screen
   shows) again and again, as fast as the X server answers, and says of each grab which alpha of a
   black cover over the gauge it shows. The compositor shows each channel of the gauge's colour c
   under a black window of alpha a as c x (255 - a) / 255, so for each REFERENCE (the gauge as the
   stand-in paints it with no cover, in one of its states) the grab is fitted to the alpha that
   explains it best, and the fit's worst channel says how well. One line per grab:
     T A1 D1 A2 D2 ... X,Y FILE
   T: when the grab began, in milliseconds of the realtime clock (the tour's clock, $EPOCHREALTIME);
   Ai Di: for the i-th REFERENCE, the alpha that fits best (0..255) and the worst channel's distance
   from that reference seen at that alpha; X,Y: that worst channel's pixel, in the gauge, for the
   reference that fits best; FILE: the frame saved as a PPM in DIR, or "-". A frame is saved when
   it is the first, or when its best fit has moved since the frame saved last by 2 alpha or more, to
   another reference, or from fitting within TOLERANCE to not (or back), up to MAX frames: so every
   level the film saw, and the frames that were none, can be shown.
   It stops on TERM or INT (the tour's end), or after SECONDS.
     gauge-film WxH+X+Y TOLERANCE SECONDS MAX DIR REFERENCE.ppm...
   Built and run by scripts/lib/tour on its private display (cc gauge_film.c -lX11). */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

enum { kMaxReferences = 8 };

static volatile sig_atomic_t gStop = 0;
static void OnStop(int signal_number) {
  (void)signal_number;
  gStop = 1;
}

static double ClockMs(clockid_t clock) {
  struct timespec t;
  clock_gettime(clock, &t);
  return (double)t.tv_sec * 1e3 + (double)t.tv_nsec / 1e6;
}

/* A binary PPM (P6, maxval 255) of exactly w by h, as ImageMagick writes it. */
static unsigned char* ReadPpm(const char* path, int w, int h) {
  FILE* f = fopen(path, "rb");
  if (f == NULL) return NULL;
  int fw, fh, max;
  unsigned char* rgb = NULL;
  if (fscanf(f, "P6 %d %d %d", &fw, &fh, &max) == 3 && fw == w && fh == h && max == 255 && fgetc(f) != EOF) {
    rgb = malloc((size_t)w * h * 3);
    if (rgb != NULL && fread(rgb, 1, (size_t)w * h * 3, f) != (size_t)w * h * 3) {
      free(rgb);
      rgb = NULL;
    }
  }
  fclose(f);
  return rgb;
}

static int SavePpm(const char* path, const unsigned char* rgb, int w, int h) {
  FILE* f = fopen(path, "wb");
  if (f == NULL) return 0;
  fprintf(f, "P6\n%d %d\n255\n", w, h);
  fwrite(rgb, 1, (size_t)w * h * 3, f);
  return fclose(f) == 0;
}

/* The channel the compositor shows for colour c under alpha a, rounded to the nearest. */
static int Seen(int c, int a) { return (c * (255 - a) + 127) / 255; }

/* The alpha that fits grab g to reference r best: the least-squares share of the reference seen,
   then the nearest alphas, each judged by its worst channel. */
static void Fit(const unsigned char* g, const unsigned char* r, int n, int* alpha, int* worst, int* worst_at) {
  double gr = 0, rr = 0;
  for (int i = 0; i < n; i++) {
    gr += (double)g[i] * r[i];
    rr += (double)r[i] * r[i];
  }
  const double share = rr > 0 ? gr / rr : 0;
  int guess = (int)(255 - 255 * share + 0.5);
  if (guess < 0) guess = 0;
  if (guess > 255) guess = 255;
  *worst = 256;
  for (int a = guess - 2; a <= guess + 2; a++) {
    if (a < 0 || a > 255) continue;
    int w = 0, at = 0;
    for (int i = 0; i < n; i++) {
      int d = g[i] - Seen(r[i], a);
      if (d < 0) d = -d;
      if (d > w) {
        w = d;
        at = i;
      }
    }
    if (w < *worst) {
      *worst = w;
      *alpha = a;
      *worst_at = at;
    }
  }
}

int main(int argc, char** argv) {
  int w, h, x, y;
  if (argc < 7 || argc - 6 > kMaxReferences || sscanf(argv[1], "%dx%d+%d+%d", &w, &h, &x, &y) != 4 || w <= 0 ||
      h <= 0) {
    fprintf(stderr, "usage: gauge-film WxH+X+Y TOLERANCE SECONDS MAX DIR REFERENCE.ppm...\n");
    return 2;
  }
  const int tolerance = atoi(argv[2]), max_saved = atoi(argv[4]);
  const double seconds = atof(argv[3]);
  const char* dir = argv[5];
  const int references = argc - 6, n = w * h * 3;
  unsigned char* ref[kMaxReferences];
  for (int k = 0; k < references; k++)
    if ((ref[k] = ReadPpm(argv[6 + k], w, h)) == NULL) {
      fprintf(stderr, "gauge-film: cannot read %s as a %dx%d PPM\n", argv[6 + k], w, h);
      return 2;
    }
  unsigned char* grab = malloc((size_t)n);
  Display* display = XOpenDisplay(NULL);
  if (display == NULL || grab == NULL) {
    fprintf(stderr, "gauge-film: cannot open the display\n");
    return 2;
  }
  signal(SIGTERM, OnStop);
  signal(SIGINT, OnStop);
  setvbuf(stdout, NULL, _IOFBF, 1 << 16);
  const Window root = DefaultRootWindow(display);
  const double start = ClockMs(CLOCK_MONOTONIC);
  int saved = 0, last_fits = -1, last_ref = -1, last_alpha = -10;
  while (!gStop && ClockMs(CLOCK_MONOTONIC) - start < seconds * 1e3) {
    const double stamp = ClockMs(CLOCK_REALTIME);
    XImage* image = XGetImage(display, root, x, y, (unsigned)w, (unsigned)h, AllPlanes, ZPixmap);
    if (image == NULL) {
      fprintf(stderr, "gauge-film: cannot read the screen at %s\n", argv[1]);
      return 1;
    }
    for (int row = 0, i = 0; row < h; row++)
      for (int col = 0; col < w; col++, i += 3) {
        unsigned long p = XGetPixel(image, col, row);
        grab[i] = (unsigned char)(p >> 16);
        grab[i + 1] = (unsigned char)(p >> 8);
        grab[i + 2] = (unsigned char)p;
      }
    XDestroyImage(image);
    int alpha[kMaxReferences], worst[kMaxReferences], at[kMaxReferences], best = 0;
    for (int k = 0; k < references; k++) {
      Fit(grab, ref[k], n, &alpha[k], &worst[k], &at[k]);
      if (worst[k] < worst[best]) best = k;
    }
    printf("%.1f", stamp);
    for (int k = 0; k < references; k++) printf(" %d %d", alpha[k], worst[k]);
    printf(" %d,%d", at[best] / 3 % w, at[best] / 3 / w);
    const int fits = worst[best] <= tolerance;
    const int moved = fits != last_fits || best != last_ref || abs(alpha[best] - last_alpha) >= 2;
    if (moved && saved < max_saved) {
      char file[4096];
      snprintf(file, sizeof file, "%s/film-%04d.ppm", dir, saved + 1);
      if (!SavePpm(file, grab, w, h)) {
        fprintf(stderr, "gauge-film: cannot write %s\n", file);
        return 1;
      }
      saved++;
      last_fits = fits;
      last_ref = best;
      last_alpha = alpha[best];
      printf(" %s\n", file);
    } else {
      printf(" -\n");
    }
  }
  fflush(stdout);
  XCloseDisplay(display);
  return 0;
}
