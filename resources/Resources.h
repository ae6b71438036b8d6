#pragma once
// The program's pictures, drawn for Tunelark and built into the executable.

#include <QIcon>
#include <QPixmap>

// Image n (1..15) of the main form's image list: 1 about dialog, 2 reload
// window, 3 search window, 4 player skin, 5-14 player buttons, 15 volume knob.
QPixmap imageListPicture(int n);

// Button bitmaps: 101 normal, 102 pointer over it, 103 pressed (77 x 25).
QPixmap buttonBitmap(int id);

// Tray icons: 101 normal, 102 working.
QIcon trayIconResource(int id);
