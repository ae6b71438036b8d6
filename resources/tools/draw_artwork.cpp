// Draws Tunelark's artwork into resources/ as PNG files. Run by hand after a
// change of the look; the PNGs are committed and compiled in through the .qrc.
//
//   cmake --build <build> --target tunelark_draw_artwork
//   QT_QPA_PLATFORM=offscreen <build>/bin/tunelark_draw_artwork resources
//
// Skins are drawn anti-aliased on a transparent canvas and then flattened onto
// the key colour magenta: a pixel at least half covered becomes fully opaque,
// so the window shape has clean edges without pink fringes.

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <cstdio>
#include <functional>

namespace {

// The palette: deep slate panels, a warm lark amber accent, cream text.
const QColor kKey(255, 0, 255);
const QColor kPanelTop(0x34, 0x3d, 0x4c);
const QColor kPanel(0x26, 0x2d, 0x38);
const QColor kPanelDeep(0x1b, 0x21, 0x2a);
const QColor kEdge(0x12, 0x16, 0x1c);
const QColor kAmber(0xf4, 0xa2, 0x3c);
const QColor kAmberDeep(0xd9, 0x73, 0x2a);
const QColor kAmberLight(0xff, 0xc9, 0x6f);
const QColor kCream(0xf6, 0xef, 0xe4);
const QColor kTeal(0x2f, 0xa8, 0x9a);
const QColor kTealDeep(0x1d, 0x74, 0x80);
const QColor kRecord(0xe5, 0x48, 0x4d);

QString outDir;

using Painting = std::function<void(QPainter&)>;

QImage canvas(int w, int h, const Painting& paint)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    paint(p);
    p.end();
    return image;
}

// Hard-edged skin on the key colour, 24 bits.
QImage flattenOnKey(const QImage& drawn)
{
    const QImage straight = drawn.convertToFormat(QImage::Format_ARGB32);
    QImage out(straight.size(), QImage::Format_RGB888);
    for (int y = 0; y < straight.height(); ++y) {
        for (int x = 0; x < straight.width(); ++x) {
            const QRgb px = straight.pixel(x, y);
            out.setPixel(x, y, qAlpha(px) >= 128 ? qRgb(qRed(px), qGreen(px), qBlue(px)) : kKey.rgb());
        }
    }
    return out;
}

// Opaque picture over a flat background colour, 24 bits.
QImage flattenOn(const QImage& drawn, const QColor& background)
{
    QImage out(drawn.size(), QImage::Format_RGB888);
    out.fill(background);
    QPainter p(&out);
    p.drawImage(0, 0, drawn);
    return out;
}

void save(const QImage& image, const QString& name)
{
    const QString path = outDir + QLatin1Char('/') + name;
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!image.save(path, "PNG"))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

QLinearGradient vertical(qreal top, qreal bottom, const QColor& a, const QColor& b)
{
    QLinearGradient g(0, top, 0, bottom);
    g.setColorAt(0, a);
    g.setColorAt(1, b);
    return g;
}

// The lark: a small songbird in flight, drawn in a 100 x 100 box.
QPainterPath larkPath()
{
    QPainterPath bird;
    bird.moveTo(8, 62);                 // tail tip
    bird.cubicTo(24, 58, 34, 56, 44, 54); // under the tail to the belly
    bird.cubicTo(56, 64, 74, 64, 84, 52); // belly to the throat
    bird.lineTo(96, 47);                // beak
    bird.lineTo(85, 44);
    bird.cubicTo(82, 36, 72, 34, 66, 40); // head
    bird.cubicTo(58, 22, 46, 10, 26, 6);  // leading edge of the raised wing
    bird.cubicTo(36, 20, 42, 32, 44, 44); // trailing edge back to the body
    bird.cubicTo(32, 46, 20, 50, 8, 62);
    bird.closeSubpath();
    return bird;
}

void drawLark(QPainter& p, const QRectF& box, const QBrush& brush, bool eye = true)
{
    p.save();
    p.translate(box.topLeft());
    p.scale(box.width() / 100.0, box.height() / 100.0);
    p.setPen(Qt::NoPen);
    p.setBrush(brush);
    p.drawPath(larkPath());
    if (eye) {
        p.setBrush(kPanelDeep);
        p.drawEllipse(QPointF(76, 44), 2.2, 2.2);
    }
    p.restore();
}

// Three sound arcs rising from a point, the song of the lark.
void drawSongArcs(QPainter& p, QPointF origin, qreal step, qreal width, const QColor& colour)
{
    for (int i = 1; i <= 3; ++i) {
        QColor c = colour;
        c.setAlphaF(1.0 - 0.22 * (i - 1));
        p.setPen(QPen(c, width, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        const qreal r = step * i;
        p.drawArc(QRectF(origin.x() - r, origin.y() - r, 2 * r, 2 * r), 20 * 16, 50 * 16);
    }
}

// A rounded panel with a lit header band and an amber rule under it.
void drawPanel(QPainter& p, int w, int h, int header, qreal radius)
{
    const QRectF outer(0.5, 0.5, w - 1, h - 1);
    QPainterPath shape;
    shape.addRoundedRect(outer, radius, radius);
    p.setPen(Qt::NoPen);
    p.setBrush(kEdge);
    p.drawPath(shape);

    QPainterPath body;
    body.addRoundedRect(outer.adjusted(1.5, 1.5, -1.5, -1.5), radius - 1.5, radius - 1.5);
    p.setBrush(kPanel);
    p.drawPath(body);

    p.save();
    p.setClipPath(body);
    p.fillRect(QRectF(0, 0, w, header), vertical(0, header, kPanelTop, kPanel));
    QLinearGradient rule(0, 0, w, 0);
    rule.setColorAt(0, kAmberDeep);
    rule.setColorAt(0.5, kAmber);
    rule.setColorAt(1, kAmberDeep);
    p.fillRect(QRectF(0, header, w, 2), rule);
    p.restore();
}

// The amber lark of a window header.
void drawHeaderLark(QPainter& p, const QRectF& box)
{
    drawLark(p, box, vertical(box.top(), box.bottom(), kAmberLight, kAmberDeep));
}

// A sunken area for text on a panel.
void drawInset(QPainter& p, const QRectF& area, qreal radius)
{
    QPainterPath inset;
    inset.addRoundedRect(area, radius, radius);
    p.setBrush(kPanelDeep);
    p.setPen(QPen(QColor(0x3a, 0x44, 0x54), 1));
    p.drawPath(inset);
}

QImage aboutSkin()
{
    return flattenOnKey(canvas(490, 340, [](QPainter& p) {
        drawPanel(p, 490, 340, 76, 22);
        // Logo on the header's left, arcs singing to its right.
        QRadialGradient glow(QPointF(52, 40), 34);
        glow.setColorAt(0, QColor(0xf4, 0xa2, 0x3c, 90));
        glow.setColorAt(1, QColor(0xf4, 0xa2, 0x3c, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(QPointF(52, 40), 34, 34);
        drawHeaderLark(p, QRectF(22, 12, 60, 60));
        drawSongArcs(p, QPointF(74, 38), 9, 2.4, kAmber);
        // A quiet lark watermark in the lower right corner.
        drawLark(p, QRectF(372, 214, 104, 104), QColor(0xff, 0xff, 0xff, 14), false);
        drawInset(p, QRectF(20, 96, 450, 140), 10); // the notice text
    }));
}

QImage reloadSkin()
{
    return flattenOnKey(canvas(391, 201, [](QPainter& p) {
        drawPanel(p, 391, 201, 44, 18);
        // The left of the header holds the window's heading; the lark sits right.
        drawHeaderLark(p, QRectF(343, 4, 36, 36));
        drawInset(p, QRectF(16, 82, 359, 62), 9); // the progress and status lines
    }));
}

QImage searchSkin()
{
    return flattenOnKey(canvas(336, 152, [](QPainter& p) {
        drawPanel(p, 336, 152, 40, 16);
        drawHeaderLark(p, QRectF(290, 3, 34, 34));
    }));
}

// Colour of the player skin under its buttons: the buttons are drawn on it.
const QColor kPlayerBody(0x2b, 0x33, 0x40);

QImage playerSkin()
{
    return flattenOnKey(canvas(325, 44, [](QPainter& p) {
        const QRectF outer(0.5, 0.5, 324, 43);
        QPainterPath shape;
        shape.addRoundedRect(outer, 21.5, 21.5);
        p.setPen(Qt::NoPen);
        p.setBrush(kEdge);
        p.drawPath(shape);
        QPainterPath body;
        body.addRoundedRect(outer.adjusted(1.5, 1.5, -1.5, -1.5), 20, 20);
        p.setBrush(kPlayerBody);
        p.drawPath(body);
        // Top sheen.
        p.save();
        p.setClipPath(body);
        p.fillRect(QRectF(0, 0, 325, 14), vertical(0, 14, QColor(255, 255, 255, 28), QColor(255, 255, 255, 0)));
        p.restore();
        // Display for station, title and format, with an amber rule at its left.
        QPainterPath display;
        display.addRoundedRect(QRectF(14, 6, 212, 32), 9, 9);
        p.setBrush(kPanelDeep);
        p.setPen(QPen(kEdge, 1));
        p.drawPath(display);
        p.setPen(Qt::NoPen);
        p.setBrush(kAmber);
        p.drawRoundedRect(QRectF(19, 12, 3, 20), 1.5, 1.5);
        // Little lark by the buttons.
        drawLark(p, QRectF(304, 4, 15, 15), kAmber);
    }));
}

enum class Glyph { Play, Stop, Record, Menu };

// A round transport button, 19 x 20, drawn on the player body colour.
QImage playerButton(Glyph glyph, bool lit, bool pressed)
{
    const QImage drawn = canvas(19, 20, [&](QPainter& p) {
        const QRectF disc(1, pressed ? 2 : 1, 17, 17);
        p.setPen(QPen(kEdge, 1));
        const QColor top = pressed ? kPanelDeep : QColor(0x47, 0x52, 0x63);
        const QColor bottom = pressed ? QColor(0x2a, 0x31, 0x3c) : QColor(0x30, 0x38, 0x45);
        p.setBrush(vertical(disc.top(), disc.bottom(), top, bottom));
        p.drawEllipse(disc);

        QColor ink = lit ? kAmber : kCream;
        if (glyph == Glyph::Record)
            ink = lit ? kRecord : QColor(0xb9, 0x8a, 0x8c);
        if (pressed && glyph != Glyph::Record)
            ink = kAmberLight;
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        const QPointF c = disc.center();
        switch (glyph) {
        case Glyph::Play: {
            QPainterPath tri;
            tri.moveTo(c.x() - 2.8, c.y() - 4.5);
            tri.lineTo(c.x() + 4.6, c.y());
            tri.lineTo(c.x() - 2.8, c.y() + 4.5);
            tri.closeSubpath();
            p.drawPath(tri);
            break;
        }
        case Glyph::Stop:
            p.drawRoundedRect(QRectF(c.x() - 3.8, c.y() - 3.8, 7.6, 7.6), 1.2, 1.2);
            break;
        case Glyph::Record:
            if (lit) {
                QRadialGradient halo(c, 7);
                halo.setColorAt(0, QColor(0xff, 0x6b, 0x6b, 160));
                halo.setColorAt(1, QColor(0xff, 0x6b, 0x6b, 0));
                p.setBrush(halo);
                p.drawEllipse(c, 7, 7);
                p.setBrush(ink);
            }
            p.drawEllipse(c, 4.2, 4.2);
            break;
        case Glyph::Menu:
            for (int i = -1; i <= 1; ++i)
                p.drawRoundedRect(QRectF(c.x() - 4.2, c.y() - 0.8 + 3.2 * i, 8.4, 1.8), 0.9, 0.9);
            break;
        }
        if (lit && glyph == Glyph::Play) { // a lit ring marks the playing state
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(QColor(0xf4, 0xa2, 0x3c, 150), 1.2));
            p.drawEllipse(disc.adjusted(1, 1, -1, -1));
        }
    });
    return flattenOn(drawn, kPlayerBody);
}

QImage volumeKnob()
{
    return flattenOn(canvas(6, 13, [](QPainter& p) {
        p.setPen(QPen(kEdge, 0.8));
        p.setBrush(vertical(0, 13, kAmberLight, kAmberDeep));
        p.drawRoundedRect(QRectF(0.5, 0.5, 5, 12), 2.4, 2.4);
    }), kPanelDeep);
}

// Dialog buttons, 77 x 25, drawn on the panel colour.
QImage dialogButton(int face)
{
    const QImage drawn = canvas(77, 25, [face](QPainter& p) {
        const bool pressed = face == 103;
        const bool hover = face == 102;
        const QRectF pill(0.5, pressed ? 1.5 : 0.5, 76, 23);
        p.setPen(QPen(hover || pressed ? kAmberDeep : kEdge, 1));
        if (pressed)
            p.setBrush(vertical(pill.top(), pill.bottom(), kAmberDeep, QColor(0xb8, 0x5d, 0x22)));
        else if (hover)
            p.setBrush(vertical(pill.top(), pill.bottom(), kAmberLight, kAmber));
        else
            p.setBrush(vertical(pill.top(), pill.bottom(), QColor(0x4a, 0x55, 0x67), QColor(0x35, 0x3e, 0x4c)));
        p.drawRoundedRect(pill, 11.5, 11.5);
        if (!pressed) { // top highlight line
            p.setPen(QPen(QColor(255, 255, 255, hover ? 90 : 40), 1));
            p.drawLine(QPointF(10, pill.top() + 1.5), QPointF(67, pill.top() + 1.5));
        }
    });
    return flattenOn(drawn, kPanel);
}

// Tray icon: normal is an amber disc with the lark; working is a teal disc
// with a circular arrow, so the two looks differ in colour and in shape.
QImage trayIcon(int size, bool working)
{
    return canvas(size, size, [size, working](QPainter& p) {
        const qreal s = size;
        const QRectF disc(s * 0.04, s * 0.04, s * 0.92, s * 0.92);
        p.setPen(QPen(working ? QColor(0x10, 0x3f, 0x46) : QColor(0x7a, 0x3a, 0x12), std::max(1.0, s / 32)));
        if (working)
            p.setBrush(vertical(disc.top(), disc.bottom(), kTeal, kTealDeep));
        else
            p.setBrush(vertical(disc.top(), disc.bottom(), kAmberLight, kAmberDeep));
        p.drawEllipse(disc);
        if (!working) {
            drawLark(p, QRectF(s * 0.12, s * 0.18, s * 0.78, s * 0.78), kCream);
            return;
        }
        const qreal pen = std::max(1.6, s * 0.11);
        const QRectF ring = disc.adjusted(s * 0.22, s * 0.22, -s * 0.22, -s * 0.22);
        p.setPen(QPen(kCream, pen, Qt::SolidLine, Qt::FlatCap));
        p.setBrush(Qt::NoBrush);
        // 280 degrees counter-clockwise from the top, leaving a gap at the
        // upper right where the arrow head points on along the circle.
        const qreal startDeg = 110.0;
        const qreal spanDeg = 280.0;
        p.drawArc(ring, int(startDeg * 16), int(spanDeg * 16));
        const qreal a = (startDeg + spanDeg) * M_PI / 180.0;
        const QPointF c = ring.center();
        const qreal r = ring.width() / 2;
        const QPointF end(c.x() + r * std::cos(a), c.y() - r * std::sin(a));
        const QPointF ahead(-std::sin(a), -std::cos(a)); // screen tangent, counter-clockwise
        const QPointF outward(std::cos(a), -std::sin(a));
        const qreal h = std::max(2.5, s * 0.2);
        QPainterPath head;
        head.moveTo(end + ahead * h * 1.05);
        head.lineTo(end + outward * h * 0.95 - ahead * h * 0.1);
        head.lineTo(end - outward * h * 0.95 - ahead * h * 0.1);
        head.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(kCream);
        p.drawPath(head);
    });
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    outDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");

    save(aboutSkin(), QStringLiteral("images/image01.png"));
    save(reloadSkin(), QStringLiteral("images/image02.png"));
    save(searchSkin(), QStringLiteral("images/image03.png"));
    save(playerSkin(), QStringLiteral("images/image04.png"));
    save(playerButton(Glyph::Play, false, false), QStringLiteral("images/image05.png"));
    save(playerButton(Glyph::Play, true, false), QStringLiteral("images/image06.png"));
    save(playerButton(Glyph::Record, false, false), QStringLiteral("images/image07.png"));
    save(playerButton(Glyph::Record, true, false), QStringLiteral("images/image08.png"));
    save(playerButton(Glyph::Stop, false, false), QStringLiteral("images/image09.png"));
    save(playerButton(Glyph::Stop, false, true), QStringLiteral("images/image10.png"));
    save(playerButton(Glyph::Play, true, true), QStringLiteral("images/image11.png"));
    save(playerButton(Glyph::Record, true, true), QStringLiteral("images/image12.png"));
    save(playerButton(Glyph::Menu, false, false), QStringLiteral("images/image13.png"));
    save(playerButton(Glyph::Menu, false, true), QStringLiteral("images/image14.png"));
    save(volumeKnob(), QStringLiteral("images/image15.png"));
    for (int id : {101, 102, 103})
        save(dialogButton(id), QStringLiteral("buttons/button%1.png").arg(id));
    for (int size : {16, 22, 32, 48, 64, 128}) {
        save(trayIcon(size, false), QStringLiteral("icons/tray-normal-%1.png").arg(size));
        save(trayIcon(size, true), QStringLiteral("icons/tray-working-%1.png").arg(size));
    }
    save(trayIcon(64, false), QStringLiteral("icons/tray-normal.png"));
    save(trayIcon(64, true), QStringLiteral("icons/tray-working.png"));
    return 0;
}
