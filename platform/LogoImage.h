#pragma once
// A station logo from bytes of anyone's making: decoded by Qt's image reader
// only in a known picture format and under an allocation limit, scaled to
// at most size × size pixels and encoded as PNG. Empty when the bytes are no
// picture that can be read so (an HTML page, a truncated file, a picture of
// millions of pixels): such a logo is dropped, nothing else happens.

#include <QByteArray>

inline constexpr int kLogoPixels = 32; // the menus' icons, twice over for dense screens

QByteArray logoPng(const QByteArray& bytes, int size = kLogoPixels);
