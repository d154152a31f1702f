/*
 * Paints the whole gauge in one pass, back to front: panel, dial, scale, figures, lamp, then
 * needle and hub, so each step covers what lies beneath it. Every position on the scale comes from
 * one volts-to-point mapping, which keeps marks, figures and needle in line. Sizes derive mostly
 * from the shorter side of the rectangle, and GDI objects are created and deleted within the call.
 */
#include "standin/gauge_paint_win32.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kFullScale = 35.0;
// The scale sweeps 270 degrees clockwise from the lower left.
constexpr double kStartDegrees = 225.0;
constexpr double kSweepDegrees = 270.0;

// 0 V lies at 225 degrees (lower left), 17.5 V at 90 (straight up) and 35 V at -45 (lower right).
// The sine is subtracted because y grows downwards on the screen.
POINT OnCircle(double cx, double cy, double radius, double volts) {
  const double a = (kStartDegrees - kSweepDegrees * volts / kFullScale) * kPi / 180.0;
  return POINT{static_cast<LONG>(std::lround(cx + std::cos(a) * radius)),
               static_cast<LONG>(std::lround(cy - std::sin(a) * radius))};
}

void Line(HDC dc, POINT a, POINT b) {
  MoveToEx(dc, a.x, a.y, nullptr);
  LineTo(dc, b.x, b.y);
}

void Disc(HDC dc, double cx, double cy, double radius, COLORREF fill, COLORREF edge, int edge_width) {
  HBRUSH brush = CreateSolidBrush(fill);
  HPEN pen = CreatePen(PS_SOLID, edge_width, edge);
  HGDIOBJ old_brush = SelectObject(dc, brush);
  HGDIOBJ old_pen = SelectObject(dc, pen);
  Ellipse(dc, static_cast<int>(cx - radius), static_cast<int>(cy - radius), static_cast<int>(cx + radius),
          static_cast<int>(cy + radius));
  // GDI objects must be out of the DC before they are deleted, so the old ones go back first.
  SelectObject(dc, old_brush);
  SelectObject(dc, old_pen);
  DeleteObject(brush);
  DeleteObject(pen);
}

}  // namespace

void DrawVoltGauge(HDC dc, const RECT& rect, double volts, int lamp) {
  HBRUSH panel = CreateSolidBrush(RGB(58, 62, 66));
  FillRect(dc, &rect, panel);
  DeleteObject(panel);

  const double w = rect.right - rect.left, h = rect.bottom - rect.top;
  const double cx = rect.left + w / 2, cy = rect.top + h / 2;
  // The 4 pixels keep the 3 pixel rim inside rect.
  const double outer = (w < h ? w : h) / 2 - 4;
  const double face = outer - 12;
  Disc(dc, cx, cy, outer, RGB(24, 24, 26), RGB(150, 150, 155), 3);
  Disc(dc, cx, cy, face, RGB(236, 230, 208), RGB(90, 90, 90), 1);

  // Scale: a mark every volt, long ones every five, figures every ten; the green band is 26..30 V.
  HPEN band = CreatePen(PS_SOLID, 7, RGB(40, 170, 60));
  HGDIOBJ old_pen = SelectObject(dc, band);
  // Sixteen short chords stand in for the arc. A step of 0.25 is exact in binary, so the last
  // chord ends at 30 V precisely.
  for (double v = 26; v < 30; v += 0.25) Line(dc, OnCircle(cx, cy, face - 10, v), OnCircle(cx, cy, face - 10, v + 0.25));
  SelectObject(dc, old_pen);
  DeleteObject(band);
  HPEN major = CreatePen(PS_SOLID, 3, RGB(20, 20, 20));
  HPEN minor = CreatePen(PS_SOLID, 1, RGB(20, 20, 20));
  for (int v = 0; v <= 35; ++v) {
    const bool long_mark = v % 5 == 0;
    SelectObject(dc, long_mark ? major : minor);
    Line(dc, OnCircle(cx, cy, face - 4, v), OnCircle(cx, cy, face - (long_mark ? 20 : 12), v));
  }
  // old_pen is still the DC's original pen, saved before the band was drawn; it goes back here and
  // again after the needle.
  SelectObject(dc, old_pen);
  DeleteObject(major);
  DeleteObject(minor);

  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(20, 20, 20));
  HFONT figures = CreateFontA(static_cast<int>(face / 5), 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
  HGDIOBJ old_font = SelectObject(dc, figures);
  for (int v = 0; v <= 30; v += 10) {
    char text[4];
    std::snprintf(text, sizeof text, "%d", v);
    POINT at = OnCircle(cx, cy, face - 38, v);
    RECT box{at.x - 30, at.y - 20, at.x + 30, at.y + 20};
    DrawTextA(dc, text, -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
  HFONT label = CreateFontA(static_cast<int>(face / 7), 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
  SelectObject(dc, label);
  RECT volts_box{static_cast<LONG>(cx - face), static_cast<LONG>(cy + face * 0.25), static_cast<LONG>(cx + face),
                 static_cast<LONG>(cy + face * 0.5)};
  DrawTextA(dc, "VOLTS", -1, &volts_box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  // The label font replaced the figures font in the DC, so this one call frees both for deletion.
  SelectObject(dc, old_font);
  DeleteObject(figures);
  DeleteObject(label);

  // Bus lamp above the hub.
  const COLORREF lit = RGB(40 + 200 * lamp / 255, 60 + 195 * lamp / 255, 20);
  // An unlit lamp takes a fixed dull brown instead of the formula's darkest green.
  Disc(dc, cx, cy - face * 0.42, face * 0.09, lamp ? lit : RGB(70, 60, 30), RGB(30, 30, 30), 2);

  // Needle and hub.
  HPEN needle = CreatePen(PS_SOLID, 5, RGB(210, 30, 20));
  SelectObject(dc, needle);
  // Beyond the scale the needle rests at its end: -2 shows as 0 and 40 as 35.
  const double shown = volts < 0 ? 0 : volts > kFullScale ? kFullScale : volts;
  // The negative radius puts the start on the far side of the centre, giving the needle a short
  // tail.
  Line(dc, OnCircle(cx, cy, -face * 0.15, shown), OnCircle(cx, cy, face - 14, shown));
  SelectObject(dc, old_pen);
  DeleteObject(needle);
  Disc(dc, cx, cy, face * 0.08, RGB(30, 30, 30), RGB(10, 10, 10), 1);
}
