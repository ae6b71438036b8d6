#include "skin/SkinModule.h"

#include "resources/Resources.h"
#include "skin/PictureButton.h"

#include <QBrush>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QVector>
#include <QWidget>
#include <QWindow>

namespace {

using Runs = QVector<QRect>;

// Inside runs of row y: pixels whose RGB differs from the transparent colour.
void appendRowRuns(const QRgb* row, int width, int y, QRgb transparent, Runs& runs)
{
    int start = -1;
    for (int x = 0; x < width; ++x) {
        const bool inside = (row[x] & 0x00FFFFFF) != transparent;
        if (inside && start < 0) {
            start = x;
        } else if (!inside && start >= 0) {
            runs.append(QRect(QPoint(start, y), QPoint(x - 1, y)));
            start = -1;
        }
    }
    if (start >= 0) // a run open at the row's end stops at the right edge
        runs.append(QRect(QPoint(start, y), QPoint(width - 1, y)));
}

bool sameSpans(const Runs& a, const Runs& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].left() != b[i].left() || a[i].right() != b[i].right())
            return false;
    }
    return true;
}

} // namespace

QRegion makeRegion(const QImage& picture)
{
    if (picture.isNull())
        return {};
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    const int w = image.width();
    const int h = image.height();
    const QRgb transparent = image.pixel(0, 0) & 0x00FFFFFF;

    // The union of the row runs, built directly in QRegion's banded form:
    // consecutive rows with the same spans merge into one taller band, as a
    // union of the rows would coalesce them. One setRects call instead of
    // thousands of unions keeps large skins fast.
    Runs bands;
    Runs band; // the open band: spans of the rows above that are alike
    Runs row;
    const auto closeBand = [&] {
        bands.append(band);
        band.clear();
    };
    for (int y = 0; y < h; ++y) {
        row.clear();
        appendRowRuns(reinterpret_cast<const QRgb*>(image.constScanLine(y)), w, y, transparent, row);
        if (!band.isEmpty() && sameSpans(band, row) && band.first().bottom() == y - 1) {
            for (QRect& r : band)
                r.setBottom(y);
            continue;
        }
        if (!band.isEmpty())
            closeBand();
        band = row;
    }
    if (!band.isEmpty())
        closeBand();

    QRegion region;
    if (!bands.isEmpty())
        region.setRects(bands.constData(), int(bands.size()));
    return region;
}

QImage cutOut(const QImage& picture)
{
    if (picture.isNull())
        return {};
    QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    const QRgb transparent = image.pixel(0, 0) & 0x00FFFFFF;
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if ((row[x] & 0x00FFFFFF) == transparent)
                row[x] = 0;
        }
    }
    return image;
}

bool windowsSeeThrough()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void applySkin(QWidget* window, QLabel* box, const QString& /*text*/)
{
    const QPixmap picture = box->pixmap();
    box->setVisible(false);
    box->setFrameShape(QFrame::NoFrame);
    box->setScaledContents(false);
    box->setGeometry(0, 0, picture.width(), picture.height());

    window->resize(picture.size());
    const QRegion region = makeRegion(picture.toImage());
    if (!region.isEmpty())
        window->setMask(region);
    const bool seeThrough = windowsSeeThrough() && !region.isEmpty();

    QPalette palette = window->palette();
    palette.setBrush(QPalette::Window, QBrush(picture));
    // The skins are dark: labels on them read in the skins' cream.
    palette.setColor(QPalette::WindowText, QColor(0xf6, 0xef, 0xe4));
    window->setPalette(palette);
    if (seeThrough) {
        // A see-through window paints no background of its own: the box,
        // beneath every other element, shows the cut-out picture.
        window->setAttribute(Qt::WA_TranslucentBackground);
        box->setPixmap(QPixmap::fromImage(cutOut(picture.toImage())));
        box->lower();
        box->setVisible(true);
    } else {
        window->setAutoFillBackground(true);
    }
    window->update();
}

void dragWindow(QWidget* window)
{
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    // Only a held left button moves the window: a right press on a skin
    // must still reach its release, which opens the window's menu.
    if (!(QGuiApplication::mouseButtons() & Qt::LeftButton))
        return;
    QWidget* top = window->window();
    if (QWindow* handle = top->windowHandle())
        handle->startSystemMove();
}

void hoverButton(QLabel* button, int x, int y, int hoverImage, int normalImage)
{
    const bool inside = x >= 0 && y >= 0 && x <= button->width() && y <= button->height();
    if (inside && QWidget::mouseGrabber() != button)
        button->grabMouse(); // keeps the moves coming once the pointer leaves
    else if (!inside)
        button->releaseMouse();
    const int face = inside ? hoverImage : normalImage;
    if (auto* pictureButton = qobject_cast<PictureButton*>(button))
        pictureButton->showFace(face);
    else
        button->setPixmap(buttonBitmap(face));
}
