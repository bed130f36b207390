// The colour scheme inside the layer (implementation only): the colours of
// the surfaces the layer paints itself, pictures recoloured for the scheme,
// and the style every widget is drawn with.
#pragma once

#include <QColor>
#include <QImage>

// Whether the night scheme is in force.
bool NightScheme();

// The ground and the text of what the layer paints itself: dialogs' client
// areas, backing images before their first paint, edits, static texts and
// owner-drawn buttons. By day white and black, as they always were.
QColor SurfaceGround();
QColor SurfaceText();

// A picture drawn for a light ground, as the scheme shows it on `ground`:
// by day unchanged; by night each pixel keeps its hue and the contrast it
// had against white, now against the dark ground (dark lines turn light,
// light fills dark). Transparent pixels stay transparent.
QImage ForScheme(const QImage& picture, const QColor& ground);

// Gives the application the layer's style (once): the desktop's own, with
// a scroll bar thumb that stands out from its track by at least 3:1.
void EnsureReaderStyle();

// The contrast ratio of two colours (1 to 21), as accessibility
// guidelines define it.
double ContrastRatio(const QColor& a, const QColor& b);
