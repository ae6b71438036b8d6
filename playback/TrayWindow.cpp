#include "playback/TrayWindow.h"

#include "core/Constants.h"
#include "core/PlayerState.h"
#include "resources/Resources.h"
#include "skin/ElidedLabel.h"
#include "skin/SkinModule.h"
#include "skin/SkinParts.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QSlider>

namespace {
// Where the window first shows: the top right corner, where trays sit.
constexpr int kScreenMargin = 8;

QString sliderLook()
{
    // The player window's groove and knob.
    return QStringLiteral("QSlider::groove:horizontal { height: 1px; background: #5a6474; margin: 0 2px; }"
                          "QSlider::handle:horizontal { image: url(:/tunelark/images/image15.png);"
                          " width: 6px; height: 13px; margin: -6px 0; }");
}
} // namespace

TrayWindow::TrayWindow(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("trayWindow"));
    setWindowTitle(QString::fromLatin1(kProductName));
    auto* skin = new QLabel(this);
    skin->setPixmap(imageListPicture(kPlayerSkin));
    applySkin(this, skin);

    const QColor light = skinLightText();
    const QColor dim = skinDimText();
    stationLine = skinTextLine(this, QRect(26, 5, 192, 16), 9, light);
    songLine = skinTextLine(this, QRect(26, 24, 120, 13), 7, dim);
    volume = new QSlider(Qt::Horizontal, this);
    volume->setGeometry(QRect(150, 24, 70, 13));
    volume->setRange(0, PlayerState::kFullVolume);
    volume->setPageStep(PlayerState::kFullVolume / 10);
    volume->setStyleSheet(sliderLook());
    connect(volume, &QSlider::valueChanged, this, &TrayWindow::volumeChosen);

    playButton = skinPicture(this, kPlayIdle, QPoint(240, 17));
    stopButton = skinPicture(this, kStopIdle, QPoint(262, 17));
    menuButton = skinPicture(this, kMenuButton, QPoint(292, 17));
    for (QLabel* button : {playButton, stopButton, menuButton})
        button->installEventFilter(this);

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.right() - width() - kScreenMargin, area.top() + kScreenMargin);
    }
}

void TrayWindow::observe(const PlayerState& state)
{
    connect(&state, &PlayerState::changed, this, [this, &state] { showState(state); });
    showState(state);
}

void TrayWindow::showState(const PlayerState& state)
{
    stationLine->setText(state.station().isEmpty() ? QString::fromLatin1(kProductName) : state.station());
    songLine->setText(state.isActive() ? state.songLine() : QString());
    active_ = state.isActive();
    playButton->setPixmap(imageListPicture(active_ ? kPlayPlaying : kPlayIdle));
    if (volume->value() != state.volume()) {
        const QSignalBlocker quiet(volume); // a view: showing the volume chooses none
        volume->setValue(state.volume());
    }
}

void TrayWindow::pressed(QLabel* button)
{
    if (button == playButton)
        button->setPixmap(imageListPicture(kPlayPressed));
    else if (button == stopButton)
        button->setPixmap(imageListPicture(kStopPressed));
}

void TrayWindow::released(QLabel* button, bool inside)
{
    if (button == playButton)
        button->setPixmap(imageListPicture(active_ ? kPlayPlaying : kPlayIdle));
    else if (button == stopButton)
        button->setPixmap(imageListPicture(kStopIdle));
    if (!inside)
        return;
    if (button == playButton)
        emit playRequested();
    else if (button == stopButton)
        emit stopRequested();
    else if (button == menuButton)
        emit menuRequested();
}

bool TrayWindow::eventFilter(QObject* watched, QEvent* event)
{
    auto* button = qobject_cast<QLabel*>(watched);
    if (!button || (button != playButton && button != stopButton && button != menuButton))
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress) {
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            pressed(button);
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton)
            released(button, button->rect().contains(mouse->position().toPoint()));
        else if (mouse->button() == Qt::RightButton)
            emit menuRequested();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TrayWindow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        dragWindow(this);
}

void TrayWindow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton)
        emit menuRequested();
}
