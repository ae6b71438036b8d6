#include "playback/PlayerWindow.h"

#include "core/Constants.h"
#include "core/Globals.h"
#include "resources/Resources.h"
#include "skin/AccessibleButton.h"
#include "skin/SkinModule.h"
#include "skin/SkinParts.h"

#include <QAction>
#include <QCheckBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <cmath>

namespace {
constexpr int kTurnMs = 10000;
constexpr int kBarWidth = 104;
constexpr int kBarHeight = 13;

// The groove the knob runs in.
QPixmap volumeBar()
{
    QPixmap bar(kBarWidth, kBarHeight);
    bar.fill(Qt::transparent);
    QPainter painter(&bar);
    painter.setPen(QColor(0x5a, 0x64, 0x74));
    painter.drawLine(2, kBarHeight / 2, kBarWidth - 3, kBarHeight / 2);
    return bar;
}

int pointerTwips(const QMouseEvent* event)
{
    return int(std::lround(event->globalPosition().x() * PlayerWindow::kTwipsPerPixel));
}
} // namespace

PlayerWindow::PlayerWindow(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmNetRadio"));
    setWindowTitle(QString::fromLatin1(kProductName));
    Picture1 = new QLabel(this);
    Picture1->setPixmap(imageListPicture(kPlayerSkin));
    applySkin(this, Picture1);

    const QColor light = skinLightText();
    const QColor dim = skinDimText();
    lbstation = skinTextLine(this, QRect(26, 5, 192, 16), 9, light);
    lblSong = skinTextLine(this, QRect(26, 5, 192, 16), 9, light);
    skin_format = skinTextLine(this, QRect(26, 24, 30, 13), 7, dim);
    lblBPS = skinTextLine(this, QRect(58, 24, 56, 13), 7, dim);
    stationLogo = new QLabel(this);
    stationLogo->setObjectName(QStringLiteral("stationLogo"));
    stationLogo->setGeometry(QRect(218, 3, 16, 16));
    stationLogo->setScaledContents(true);
    stationLogo->hide();

    Image1 = skinPicture(this, kPlayIdle, QPoint(235, 17));
    Image2 = skinPicture(this, kStopIdle, QPoint(255, 17));
    // Shown from the start: a button without a picture could not be found.
    Image3 = skinPicture(this, kRecordOff, QPoint(305, 17));
    Image4 = skinPicture(this, kMenuButton, QPoint(285, 17));
    Picture2 = new QLabel(this);
    Picture2->setGeometry(QRect(116, 24, kBarWidth, kBarHeight));
    Picture2->setPixmap(volumeBar());
    Image5 = new QLabel(Picture2);
    Image5->setPixmap(imageListPicture(kVolumeKnob));
    Image5->resize(Image5->pixmap().size());
    Image5->setMouseTracking(true);

    chkSave = new QCheckBox(this);
    chkSave->hide();
    connect(chkSave, &QCheckBox::clicked, this, [this](bool on) { emit recordSwitched(on, true); });
    Command2 = new QPushButton(this);
    Command2->hide();
    connect(Command2, &QPushButton::clicked, this, &PlayerWindow::hideWindow);

    mnupop = new QMenu(this);
    subontop = mnupop->addAction(QString());
    subontop->setObjectName(QStringLiteral("subontop"));
    subontop->setCheckable(true);
    submini = mnupop->addAction(QString());
    submini->setObjectName(QStringLiteral("submini"));
    connect(subontop, &QAction::triggered, this, [this] { toggleOnTop(); });
    connect(submini, &QAction::triggered, this, &PlayerWindow::hideWindow);
    subvote = mnupop->addAction(QString());
    subvote->setObjectName(QStringLiteral("subvote"));
    subvote->setVisible(false);
    connect(subvote, &QAction::triggered, this, &PlayerWindow::voteRequested);

    Timer1 = new QTimer(this);
    Timer1->setInterval(kTurnMs);
    connect(Timer1, &QTimer::timeout, this, &PlayerWindow::turn);

    for (QLabel* watched : {Image1, Image2, Image3, Image4, Picture2, Image5, static_cast<QLabel*>(skin_format)})
        watched->installEventFilter(this);
    for (QLabel* button : {Image1, Image2, Image3, Image4})
        makeAccessibleButton(button);
    setFocusPolicy(Qt::StrongFocus); // the keys work once the window is clicked or opened

    Timer1->stop();
    lbstation->hide();
    setKnobLeft(knobForVolume(slider1_));
    placeAt(std::nullopt, std::nullopt);
}

PlayerWindow::~PlayerWindow()
{
    Timer1->stop();
}

void PlayerWindow::observe(const PlayerState& state)
{
    const PlayerState* s = &state;
    connect(s, &PlayerState::phaseChanged, this, [this, s] { showPhase(*s); });
    connect(s, &PlayerState::stationChanged, this, [this, s] { setStation(s->station()); });
    connect(s, &PlayerState::logoChanged, this, [this, s] { setLogo(s->logo()); });
    connect(s, &PlayerState::songChanged, this, [this, s] { setSongLine(s->songLine()); });
    connect(s, &PlayerState::streamNameChanged, this, [this, s] { setStateText(s->streamName()); });
    connect(s, &PlayerState::serverAnswerChanged, this, [this, s] { setStatusText(s->serverAnswer()); });
    connect(s, &PlayerState::bitrateChanged, this,
            [this, s] { setStatusText(QStringLiteral("bitrate: ") + s->bitrate()); });
    connect(s, &PlayerState::formatChanged, this, [this, s] { setFormatText(s->format()); });
    observed_ = s;
    connect(s, &PlayerState::recordingChanged, this, [this, s] { showRecording(*s); });
    connect(s, &PlayerState::recordingFailed, this, [this](const QString& notice) { recordingStopped(notice); });
    connect(s, &PlayerState::volumeChanged, this, [this, s] {
        setSliderValue(s->volume());
        placeKnobForVolume(s->volume());
    });
    showPhase(state);
    setSliderValue(state.volume());
    placeKnobForVolume(state.volume());
    showRecording(state);
    setLogo(state.logo());
    if (!state.station().isEmpty())
        setStation(state.station());
    if (!state.songLine().isEmpty())
        setSongLine(state.songLine());
    if (!state.format().isEmpty())
        setFormatText(state.format());
}

void PlayerWindow::showPhase(const PlayerState& state)
{
    active_ = state.isActive();
    switch (state.phase()) {
    case PlayerState::Phase::Connecting:
        showStarted();
        break;
    case PlayerState::Phase::Buffering:
        setStateText(QStringLiteral("buffering... %1%").arg(state.bufferPercent()));
        break;
    case PlayerState::Phase::Playing:
        break;
    case PlayerState::Phase::Stopped:
    case PlayerState::Phase::Failed:
        setStateText(QStringLiteral("stop")); // the play button's idle face
        break;
    }
}

void PlayerWindow::showRecording(const PlayerState& state)
{
    setRecordFace(state.isRecording());
    QString tip = texts_[TextId::Record];
    if (state.isRecording() && !state.recordingFile().isEmpty())
        tip = texts_[TextId::RecordingTo].replace(QStringLiteral("%1"), state.recordingFile());
    else if (state.isRecording())
        tip = texts_[TextId::RecordingWaits];
    Image3->setToolTip(tip);
}

void PlayerWindow::setSongLine(const QString& text)
{
    lblSong->setText(text);
    // Task switchers and screen readers name the window after what plays.
    setWindowTitle(text.isEmpty() ? QString::fromLatin1(kProductName) : text);
}

void PlayerWindow::setStateText(const QString& text)
{
    lblName = text;
    if (text == u"play")
        Image1->setPixmap(imageListPicture(kPlayPlaying));
    else if (text == u"stop")
        Image1->setPixmap(imageListPicture(kPlayIdle));
}

void PlayerWindow::setStatusText(const QString& text)
{
    lblBPS->setText(text);
}

void PlayerWindow::setFormatText(const QString& text)
{
    skin_format->setText(text);
}

void PlayerWindow::recordingStopped(const QString& notice)
{
    // The line holds a dozen characters: a short word that names the
    // failure there, the whole notice as its tool tip (and told once by the player).
    lblBPS->setText(QStringLiteral("rec. failed"));
    lblBPS->setToolTip(notice);
    setRecordFace(false);
    chkSave->setChecked(false);
}

void PlayerWindow::setStation(const QString& caption)
{
    if (isVisible())
        Timer1->start();
    lbstation->setText(caption);
}

void PlayerWindow::showStarted()
{
    Image1->setPixmap(imageListPicture(kPlayPressed));
}

void PlayerWindow::setRecordFace(bool on)
{
    recordOn_ = on;
    Image3->setPixmap(imageListPicture(on ? kRecordOn : kRecordOff));
}

void PlayerWindow::setSliderValue(int value)
{
    slider1_ = value;
}

void PlayerWindow::placeKnobForVolume(int volume)
{
    setKnobLeft(knobForVolume(volume));
}

int PlayerWindow::knobLeftForClick(int xTwips)
{
    return std::clamp(xTwips, kKnobMin, kKnobMax);
}

int PlayerWindow::volumeForKnob(int knobLeft)
{
    return int(std::lround(double(knobLeft) * 7 - 10));
}

int PlayerWindow::knobForVolume(int volume)
{
    return volume > 7 ? int(roundHalfEven(double(volume) / 7 + 10)) : volume;
}

void PlayerWindow::setKnobLeft(int twips)
{
    knobLeft_ = twips;
    Image5->move(int(std::lround(double(twips) / kTwipsPerPixel)), 0);
}

void PlayerWindow::setSliderFromKnob()
{
    const int value = volumeForKnob(knobLeft_);
    slider1_ = value;
    emit sliderChanged(value);
}

void PlayerWindow::toggle()
{
    if (isHidden()) {
        showWindow();
        activateWindow(); // asked for: the keys work at once
    } else {
        hideWindow();
    }
}

void PlayerWindow::setLogo(const QString& path)
{
    const QPixmap logo = path.isEmpty() ? QPixmap() : QPixmap(path);
    stationLogo->setPixmap(logo);
    stationLogo->setVisible(!logo.isNull());
}

void PlayerWindow::showWindow()
{
    show();
    raise();
}

void PlayerWindow::hideWindow()
{
    hide();
}

void PlayerWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    Timer1->start();
}

void PlayerWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    Timer1->stop();
}

void PlayerWindow::turn()
{
    if (isHidden()) {
        Timer1->stop();
        return;
    }
    if (lbstation->text().isEmpty())
        return;
    const bool stationShown = lbstation->isVisible();
    lbstation->setVisible(!stationShown);
    lblSong->setVisible(stationShown);
}

void PlayerWindow::toggleOnTop()
{
    // subontop's own check has already flipped with the click.
    const bool onTop = subontop->isChecked();
    const bool shown = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    if (shown)
        show(); // changing a flag hides the window
}

void PlayerWindow::placeAt(std::optional<double> leftTwips, std::optional<double> topTwips)
{
    move(placeFor(leftTwips, topTwips));
}

QPoint PlayerWindow::placeFor(std::optional<double> leftTwips, std::optional<double> topTwips)
{
    const QSize size = imageListPicture(kPlayerSkin).size(); // the skin gives the window its size
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    // Design place: bottom right of the desktop, clear of a panel there.
    const QPoint design(area.right() - size.width() - 40, area.bottom() - size.height() - 60);
    const auto pixels = [](std::optional<double> twips, int fallback) {
        return twips ? int(std::lround(*twips / kTwipsPerPixel)) : fallback;
    };
    const QPoint asked(pixels(leftTwips, design.x()), pixels(topTwips, design.y()));
    bool onAScreen = false;
    for (QScreen* s : QGuiApplication::screens())
        onAScreen = onAScreen || s->availableGeometry().intersects(QRect(asked, size));
    return onAScreen ? asked : design;
}

double PlayerWindow::leftTwips() const
{
    return double(x()) * kTwipsPerPixel;
}

double PlayerWindow::topTwips() const
{
    return double(y()) * kTwipsPerPixel;
}

void PlayerWindow::applyTexts(const Texts& texts)
{
    texts_ = texts;
    subontop->setText(texts[TextId::OnTop]);
    submini->setText(texts[TextId::Minimize]);
    subvote->setText(texts[TextId::VoteForStation]);
    if (observed_)
        showRecording(*observed_);
    describeForAccessibility(this, texts[TextId::PlayerWindowName], texts[TextId::PlayerWindowHelp]);
    describeForAccessibility(Image1, texts[TextId::Play], texts[TextId::PlayHelp]);
    describeForAccessibility(Image2, texts[TextId::Stop], texts[TextId::StopHelp]);
    describeForAccessibility(Image3, texts[TextId::Record], texts[TextId::RecordHelp]);
    describeForAccessibility(Image4, texts[TextId::WindowMenuName], texts[TextId::WindowMenuHelp]);
    describeForAccessibility(Picture2, texts[TextId::Volume], texts[TextId::VolumeHelp]);
    describeForAccessibility(Image5, texts[TextId::Volume], texts[TextId::VolumeHelp]);
}

void PlayerWindow::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Space:
        if (active_)
            emit stopRequested();
        else
            emit playRequested();
        break;
    case Qt::Key_R:
        emit recordSwitched(!recordOn_, false);
        break;
    case Qt::Key_Plus:
    case Qt::Key_Equal: // + without Shift on many layouts
        emit sliderChanged(std::min(slider1_ + kVolumeStep, 10000));
        break;
    case Qt::Key_Minus:
        emit sliderChanged(std::max(slider1_ - kVolumeStep, 0));
        break;
    case Qt::Key_Escape:
        emit volumePopUpDismissed();
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void PlayerWindow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        dragWindow(this);
}

void PlayerWindow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton)
        mnupop->popup(event->globalPosition().toPoint());
}

bool PlayerWindow::buttonEvent(QLabel* button, QEvent* event)
{
    const bool down = event->type() == QEvent::MouseButtonPress;
    const bool up = event->type() == QEvent::MouseButtonRelease;
    if (!down && !up)
        return false;
    if (button == Image1) {
        if (down)
            Image1->setPixmap(imageListPicture(kPlayPressed));
        else
            emit playRequested();
    } else if (button == Image2) {
        Image2->setPixmap(imageListPicture(down ? kStopPressed : kStopIdle));
        if (up)
            emit stopRequested();
    } else if (button == Image3) {
        if (down)
            Image3->setPixmap(imageListPicture(kRecordPressed));
        else
            emit recordSwitched(!recordOn_, false);
    } else if (button == Image4 && up) {
        mnupop->popup(Image4->mapToGlobal(QPoint(0, Image4->height())));
    }
    return true;
}

bool PlayerWindow::knobEvent(QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseMove && type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease)
        return false;
    const auto* mouse = static_cast<const QMouseEvent*>(event);
    if (type == QEvent::MouseButtonRelease) {
        setSliderFromKnob();
        return true;
    }
    // The knob follows the pointer's moves with the left button down and
    // stops at the bar's ends (also at the right end, from where it can be
    // moved back).
    const int x = pointerTwips(mouse);
    if (type == QEvent::MouseMove && (mouse->buttons() & Qt::LeftButton))
        setKnobLeft(std::clamp(knobLeft_ + (x - dragLastX_), kKnobMin, kKnobMax));
    dragLastX_ = x;
    return true;
}

bool PlayerWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Image5)
        return knobEvent(event);
    if (watched == Picture2 && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        setKnobLeft(knobLeftForClick(int(std::lround(mouse->position().x() * kTwipsPerPixel))));
        setSliderFromKnob();
        return true;
    }
    if (watched == skin_format && event->type() == QEvent::MouseButtonPress) {
        dragWindow(this);
        return true;
    }
    if (auto* button = qobject_cast<QLabel*>(watched); button && button != Picture2 && button != skin_format)
        return buttonEvent(button, event);
    return QWidget::eventFilter(watched, event);
}
