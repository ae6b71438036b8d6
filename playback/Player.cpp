#include "playback/Player.h"

#include "core/Constants.h"
#include "core/DirectoryModels.h"
#include "core/DownloadState.h"
#include "core/Globals.h"
#include "core/MenuModel.h"
#include "core/NestedLoops.h"
#include "core/PostToUi.h"
#include "core/SiteConfig.h"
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
#include <QPointer>
#include <algorithm>

namespace {
constexpr int kMaxVolume = 10000;
constexpr int kInternalPlayer = 2; // the setting player's choice of the player here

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

Player::Player(Host& host, Downloader& download, DownloadState& downloads, DesktopShell& shell, Messages& messages, MenuModel& substream,
               const Texts& texts, QObject* parent)
    : QObject(parent), host_(host), download_(download), downloads_(downloads), shell_(shell), substream_(substream), texts_(texts)
{
    recorder_.setFolder(recordingsFolder());
    recorder_.setMinimumSeconds(siteConfig().recordMinSeconds);
    recorder_.setPrerecordSeconds(siteConfig().prerecordSeconds);
    // The recorder opens and closes files on the engine's threads.
    recorder_.setFileListener([self = QPointer<Player>(this)](const QString& path) {
        postToUi([self, path] {
            if (self)
                self->state_.setRecordingFile(path);
        });
    });
    stream_ = std::make_unique<StreamPlayer>(recorder_, messages);

    stream_->setDisplay(this, this);
    stream_->setPlayStartText(texts_[TextId::PlayStart]);
    setVolume(globals().volume);
    // A fade changes what the engine plays at, never the volume setting.
    connect(&state_, &PlayerState::outputVolumeChanged, this, [this] { stream_->setVolume(state_.outputVolume()); });
    stream_->setStateListener([this](PlayState state) { followPlayState(state); });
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
    window_->applyTexts(texts_);
    window_->placeAt(placeLeft_, placeTop_);
    window_->observe(state_);

    connect(window_, &PlayerWindow::playRequested, this, [this] { startplayer(0); });
    connect(window_, &PlayerWindow::stopRequested, this, [this] { stopplayer(); });
    connect(window_, &PlayerWindow::recordSwitched, this, [this](bool on, bool) { setrecord(on); });
    // The window's knob and the pop-up's slider set one volume, which both show.
    connect(window_, &PlayerWindow::sliderChanged, this, [this](int value) { applyVolume(std::min(value, kMaxVolume)); });
    connect(window_, &PlayerWindow::volumePopUpDismissed, this, [this] {
        if (volform_)
            volform_->hide();
    });
    emit windowLoaded();
}

void Player::loadVolumeForm()
{
    volform_ = new VolumeForm;
    volform_->applyTexts(texts_);
    volform_->setValue(state_.volume());
    connect(volform_, &VolumeForm::valueChanged, this, [this](int value) { applyVolume(value); });
    connect(&state_, &PlayerState::volumeChanged, volform_, [this] { volform_->setValue(state_.volume()); });
}

void Player::followPlayState(PlayState state)
{
    switch (state) {
    case PlayState::Starting:
        openFailed_ = false;
        window(); // the first stream loads the window it shows in
        state_.setPhase(PlayerState::Phase::Connecting);
        break;
    case PlayState::Playing:
        state_.setPhase(PlayerState::Phase::Playing);
        break;
    case PlayState::Stopped:
        state_.setPhase(openFailed_ ? PlayerState::Phase::Failed : PlayerState::Phase::Stopped);
        break;
    }
}

void Player::connecting(const QString& text)
{
    state_.setSongNotice(text);
}

void Player::notPlaying()
{
    openFailed_ = true;
    state_.setSongNotice(QStringLiteral("not playing"));
}

void Player::setTitle(const QString& title)
{
    state_.setTitle(title);
}

void Player::setBuffering(int percent)
{
    state_.setBuffering(percent);
}

void Player::setStreamName(const QString& name)
{
    state_.setStreamName(name);
}

void Player::setServerAnswer(const QString& line)
{
    state_.setServerAnswer(line);
}

void Player::setBitrate(const QString& bitrate)
{
    state_.setBitrate(bitrate);
}

void Player::setFormat(const QString& format)
{
    state_.setFormat(format);
}

void Player::recordingStopped(const QString& notice)
{
    // The recorder switched itself off; a switch on that came in meanwhile
    // goes too, so that the recorder and what the views show agree.
    recorder_.setRecording(false);
    state_.failRecording(notice);
    host_.report(notice); // which file and why: the status line has no room for it
}

Player::~Player()
{
    stopEverything();
    unloadWindows();
}

void Player::playstation(const QString& url)
{
    play(url, globals().player);
}

void Player::playInternally(const QString& caption, const QString& url)
{
    play(url, kInternalPlayer);
    setStation(caption);
}

void Player::play(const QString& url, int playerChoice)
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
        dispatch(url, path, playerChoice);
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
    downloads_.last = result.state;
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
        downloads_.last = Downloader::kStateFailed;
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

void Player::dispatch(const QString& url, const QString& path, int playerChoice)
{
    switch (playerChoice) {
    case 0:
        shell_.open(path);
        break;
    case 1:
        shell_.runCommand(playerCommand(globals().playerpath, path));
        break;
    case kInternalPlayer:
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
    if (::readplaylist(file, &streams_).isEmpty()) {
        noPlaylist();
        return;
    }
    fillStreamItems();
}

void Player::showStreamList()
{
    readplaylist(QString());
}

void Player::noPlaylist()
{
    state_.setPlaylist(false, streams_);
    substream_.setChecked(0, true);
}

void Player::fillStreamItems()
{
    substream_.clearToFirst();
    substream_.setCaption(0, QStringLiteral("stream 1"));
    substream_.setTag(0, QString());
    const QString word = texts_[TextId::Stream];
    const QStringList& list = streams_;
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
    state_.setPlaylist(true, list);
    state_.setSelectedStream(0);
    substream_.setChecked(0, true);
}

void Player::readBandwidthFrom(const DirectoryModels& models)
{
    bandwidth_ = &models;
}

void Player::startplayer(int index)
{
    if (streams_.isEmpty() || temporaryPlaylist().isEmpty())
        return;
    window(); // the first stream loads the window it shows in
    if (stream_->isStarting()) {
        QApplication::beep();
        return;
    }
    // Entry index of the list, which the caller's item shows; never outside it.
    const QString url = streams_.value(std::clamp(index, 0, int(streams_.size()) - 1));
    state_.setAddress(url);
    recorder_.setAddress(url);
    stream_->setVariantBandwidth(bandwidth_ ? variantBandwidth(bandwidth_->bandwidthIndex()) : 0);
    stream_->start(url); // its state shows on the play button and the Play item
}

void Player::stopplayer()
{
    stream_->stop();
    openFailed_ = false;
    state_.setPhase(PlayerState::Phase::Stopped);
    sleep_.cancel();
    host_.setStoppedIcon();
}

void Player::streamItemClicked(int index)
{
    if (substream_.tag(index).size() < 4)
        return;
    substream_.clearChecks();
    substream_.setChecked(index, true);
    state_.setSelectedStream(index);
    startplayer(index);
}

void Player::setrecord(bool on)
{
    recorder_.setRecording(on);
    state_.setRecording(on);
}

bool Player::isRecording() const
{
    return state_.isRecording();
}

void Player::toggleWindow()
{
    if (PlayerWindow* shown = window())
        shown->toggle();
}

void Player::showWindow()
{
    if (PlayerWindow* shown = window()) {
        shown->showWindow();
        shown->activateWindow(); // asked for from outside: it comes to the front
        traceEvent("player-window-shown");
    }
}

void Player::showVolume()
{
    if (VolumeForm* volume = volumeForm())
        volume->popUpAtPointer();
}

void Player::setStation(const QString& caption)
{
    recorder_.setStation(caption);
    state_.setStation(caption);
}

void Player::setLogo(const QString& path)
{
    state_.setLogo(path);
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
    if (volform_)
        volform_->applyTexts(texts_);
}

void Player::loadAlarm()
{
    alarm_.set(AlarmSetting::load(globals().userFolder));
}

void Player::setAlarm(const AlarmSetting& setting)
{
    alarm_.set(setting);
    if (!setting.save(globals().userFolder))
        host_.report(QString(texts_[TextId::AlarmNotSaved]).replace(QStringLiteral("%f"), AlarmSetting::iniPath(globals().userFolder)));
}

void Player::setVolume(int value)
{
    applyVolume(value);
}

void Player::applyVolume(int value)
{
    globals().volume = std::clamp(value, 0, kMaxVolume);
    state_.setVolume(globals().volume);
    stream_->setVolume(state_.outputVolume());
}

void Player::stopEverything()
{
    sleep_.cancel();
    stream_->shutdown();
}

void Player::unloadWindows()
{
    unloaded_ = true; // none is loaded any more
    stream_->setDisplay(nullptr, nullptr);
    if (window_) {
        lastLeftTwips_ = window_->leftTwips();
        lastTopTwips_ = window_->topTwips();
        wasLoaded_ = true;
        delete window_; // frmNetRadio, then volform
        window_ = nullptr;
    }
    delete volform_;
    volform_ = nullptr;
}
