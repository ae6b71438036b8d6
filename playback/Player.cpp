#include "playback/Player.h"

#include "core/Constants.h"
#include "core/Globals.h"
#include "core/MenuModel.h"
#include "core/NestedLoops.h"
#include "core/TextFile.h"
#include "core/Trace.h"
#include "platform/DesktopShell.h"
#include "platform/Downloader.h"
#include "playback/FileIo.h"
#include "playback/IcyProbe.h"
#include "playback/PlayerWindow.h"
#include "playback/Playlist.h"
#include "playback/Recorder.h"
#include "playback/StreamPlayer.h"
#include "playback/VolumeForm.h"

#include <QApplication>
#include <QFile>
#include <algorithm>

namespace {
constexpr int kMaxVolume = 10000;

void removeTemporaryPlaylists()
{
    for (const char* ext : kTemporaryPlaylistExtensions)
        QFile::remove(temporaryPlaylistPath(QString::fromLatin1(ext)));
}

} // namespace

QString playerCommand(const QString& playerpath, const QString& playlistPath)
{
    QString command = playerpath;
    command.replace(QStringLiteral("%1"), u'"' + playlistPath + u'"');
    return command;
}

Player::Player(Host& host, Downloader& download, DesktopShell& shell, Messages& messages, MenuModel& substream,
               const Texts& texts, QObject* parent)
    : QObject(parent), host_(host), download_(download), shell_(shell), substream_(substream), texts_(texts)
{
    createRecorder();
    recorder()->setFolder(recordingsFolder());
    stream_ = std::make_unique<StreamPlayer>(*recorder(), messages);

    stream_->setPlayStartText(texts_[TextId::PlayStart]);
    setVolume(globals().volume);
    stream_->setStateListener([this](PlayState state) { showPlayState(state); });
}

PlayerWindow* Player::window()
{
    if (!window_ && !unloaded_)
        loadWindow();
    return window_;
}

VolumeForm* Player::volumeForm()
{
    if (!volform_ && !unloaded_)
        loadVolumeForm();
    return volform_;
}

void Player::loadWindow()
{
    window_ = new PlayerWindow;
    stream_->setDisplay(window_, window_);
    window_->applyTexts(texts_);
    window_->placeAt(placeLeft_, placeTop_);
    window_->setSliderValue(globals().volume);
    window_->placeKnobForVolume(globals().volume);
    window_->setRecordFace(recorder()->recording());
    window_->setStateText(QStringLiteral("stop"));
    if (!station_.isEmpty())
        window_->setStation(station_);

    connect(window_, &PlayerWindow::playRequested, this, [this] { startplayer(0); });
    connect(window_, &PlayerWindow::stopRequested, this, [this] { stopplayer(); });
    connect(window_, &PlayerWindow::recordSwitched, this, [this](bool on, bool fromCheckBox) {
        recorder()->setRecording(on);
        window_->setRecordFace(on);
        if (!fromCheckBox)
            host_.setRecordChecked(on);
    });
    connect(window_, &PlayerWindow::recordingStoppedShown, this, [this](const QString& notice) {
        host_.setRecordChecked(false);
        host_.report(notice); // which file and why: the status line has no room for it
    });
    // The window's hidden slider and the pop-up's slider carry one value.
    connect(window_, &PlayerWindow::sliderChanged, this, [this](int value) {
        if (volform_)
            volform_->setValue(std::min(value, kMaxVolume)); // reports the change itself
        else
            applyVolume(std::min(value, kMaxVolume));
    });
    emit windowLoaded();
}

void Player::loadVolumeForm()
{
    volform_ = new VolumeForm;
    volform_->setValue(globals().volume);
    connect(volform_, &VolumeForm::valueChanged, this, [this](int value) { applyVolume(value); });
}

void Player::showPlayState(PlayState state)
{
    if (state == PlayState::Starting) {
        if (PlayerWindow* shown = window())
            shown->showStarted();
        host_.setPlayChecked(true);
    } else if (state == PlayState::Stopped) {
        if (window_)
            window_->setStateText(QStringLiteral("stop")); // the play button's idle face
        host_.setPlayChecked(false);
    }
    emit playStateChanged();
}

PlayState Player::playState() const
{
    return stream_->state();
}

Player::~Player()
{
    stopEverything();
    unloadWindows();
}

void Player::playstation(const QString& url)
{
    traceEvent("station-started");
    stream_->cancelStart(); // another station: the one still starting never plays
    host_.setFormCaption(kLoadingCaption);
    QString path;
    const bool fetched = fetchPlaylist(url, &path);
    if (isProgramEnding())
        return; // the end came during the wait: nothing is started or shown any more
    if (fetched) {
        traceEvent("playlist-stored");
        dispatch(url, path);
    }
    host_.setFormCaption(QString::fromLatin1(kProductName));
}

bool Player::fetchPlaylist(const QString& url, QString* path)
{
    if (url.isEmpty()) {
        host_.report(QStringLiteral("Can't Connect. Error in Datafile"));
        return false;
    }
    const DownloadResult result = download_.download(url);
    host_.setInetState(result.state);
    if (result.aborted || isProgramEnding())
        return false;
    QByteArray body = result.body;
    const bool stream = result.audioAnswer
        || (result.state == Downloader::kStateFailed && !result.timedOut && answersWithIcy(url));
    if (isProgramEnding())
        return false;
    // An error page is no playlist: the stored one stays, and the user hears
    // that the site did not answer with one.
    const bool errorPage = !stream && result.httpStatus != 0 && result.httpStatus / 100 != 2;
    if (errorPage)
        host_.setInetState(Downloader::kStateFailed);
    if (stream) {
        body = singleStreamPlaylist(url); // the address is the stream itself
    } else if (result.timedOut) {
        host_.report(QStringLiteral("Timeout Error"));
        return false;
    } else if (result.state == Downloader::kStateFailed || errorPage) {
        host_.report(texts_[TextId::NotOnline]);
        return false;
    }
    const QString ext = stream ? QStringLiteral("m3u") : playlistExtension(url, body);
    removeTemporaryPlaylists();
    *path = temporaryPlaylistPath(ext);
    return writeFileAtomically(*path, playlistFileBytes(body));
}

void Player::dispatch(const QString& url, const QString& path)
{
    switch (globals().player) {
    case 0:
        shell_.open(path);
        break;
    case 1:
        shell_.runCommand(playerCommand(globals().playerpath, path));
        break;
    case 2:
        if (url.size() > 2 && QFile::exists(path)) {
            readplaylist(path);
            startplayer(0);
        }
        break;
    default:
        break;
    }
}

void Player::readplaylist(const QString& file)
{
    if (::readplaylist(file).isEmpty()) {
        host_.setPlayItemsEnabled(false);
        substream_.setChecked(0, true);
        return;
    }
    fillStreamItems();
}

void Player::showStreamList()
{
    if (temporaryPlaylist().isEmpty()) {
        host_.setPlayItemsEnabled(false);
        substream_.setChecked(0, true);
        return;
    }
    fillStreamItems();
}

void Player::fillStreamItems()
{
    substream_.clearToFirst();
    substream_.setCaption(0, QStringLiteral("stream 1"));
    substream_.setTag(0, QString());
    const QString word = texts_[TextId::Stream];
    const QStringList& list = streams();
    for (int i = 0; i < list.size(); ++i) {
        const QString caption = word + u' ' + QString::number(i + 1);
        if (i == 0) {
            substream_.setCaption(0, caption);
            substream_.setTag(0, list[i]);
        } else {
            substream_.append(caption, list[i]);
        }
        substream_.setVisible(i, true);
    }
    substream_.clearChecks();
    host_.setPlayItemsEnabled(true);
    substream_.setChecked(0, true);
}

void Player::startplayer(int index)
{
    if (streams().isEmpty() || temporaryPlaylist().isEmpty())
        return;
    if (PlayerWindow* shown = window()) // the first stream loads the window it shows in
        shown->setStateText(QStringLiteral("stop"));
    if (stream_->isStarting()) {
        QApplication::beep();
        return;
    }
    // Entry index of the list, which the caller's item shows; never outside it.
    const QString url = streams().value(std::clamp(index, 0, int(streams().size()) - 1));
    stream_->start(url); // its state shows on the play button and the Play item
}

void Player::stopplayer()
{
    stream_->stop();
    host_.setStoppedIcon();
    host_.setPlayChecked(false);
    if (window_)
        window_->setStateText(QStringLiteral("stop"));
}

void Player::streamItemClicked(int index)
{
    if (substream_.tag(index).size() < 4)
        return;
    substream_.clearChecks();
    substream_.setChecked(index, true);
    startplayer(index);
}

void Player::setrecord(bool on)
{
    recorder()->setRecording(on);
    if (window_)
        window_->setRecordFace(on); // a window loaded later shows it from the recorder
}

bool Player::isRecording() const
{
    return recorder()->recording();
}

void Player::toggleWindow()
{
    if (PlayerWindow* shown = window())
        shown->toggle();
}

void Player::showVolume()
{
    if (VolumeForm* volume = volumeForm())
        volume->popUpAtPointer();
}

void Player::setStation(const QString& caption)
{
    station_ = caption;
    if (window_)
        window_->setStation(caption);
    recorder()->setStation(caption);
}

void Player::placeWindow(std::optional<double> leftTwips, std::optional<double> topTwips)
{
    placeLeft_ = leftTwips;
    placeTop_ = topTwips;
    if (window_)
        window_->placeAt(leftTwips, topTwips);
}

void Player::showWindowAtStart()
{
    if (globals().playerstart != 1)
        return;
    if (PlayerWindow* shown = window())
        shown->showWindow();
}

double Player::windowLeftTwips() const
{
    if (window_)
        return window_->leftTwips();
    return wasLoaded_ ? lastLeftTwips_ : PlayerWindow::placeFor(placeLeft_, placeTop_).x() * PlayerWindow::kTwipsPerPixel;
}

double Player::windowTopTwips() const
{
    if (window_)
        return window_->topTwips();
    return wasLoaded_ ? lastTopTwips_ : PlayerWindow::placeFor(placeLeft_, placeTop_).y() * PlayerWindow::kTwipsPerPixel;
}

void Player::applyTexts(const Texts& texts)
{
    texts_ = texts;
    stream_->setPlayStartText(texts_[TextId::PlayStart]);
    if (window_)
        window_->applyTexts(texts_);
}

void Player::setVolume(int value)
{
    const int volume = std::clamp(value, 0, kMaxVolume);
    if (volform_)
        volform_->setValue(volume); // reports a change itself
    applyVolume(volume);
}

void Player::applyVolume(int value)
{
    const int volume = std::clamp(value, 0, kMaxVolume);
    const bool changed = volume != globals().volume;
    globals().volume = volume;
    if (window_) {
        window_->setSliderValue(value);
        window_->placeKnobForVolume(value);
    }
    stream_->setVolume(volume);
    if (changed)
        emit volumeChanged();
}

void Player::stopEverything()
{
    stream_->shutdown();
}

void Player::unloadWindows()
{
    unloaded_ = true; // none is loaded any more
    if (window_) {
        stream_->setDisplay(nullptr, nullptr);
        lastLeftTwips_ = window_->leftTwips();
        lastTopTwips_ = window_->topTwips();
        wasLoaded_ = true;
        delete window_; // frmNetRadio, then volform
        window_ = nullptr;
    }
    delete volform_;
    volform_ = nullptr;
}
