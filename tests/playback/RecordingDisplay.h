#pragma once
// The player window as the player thread and the engine's callbacks see it:
// notes every change, and whether one arrived off the user-interface thread.

#include "playback/StreamPlayer.h"

#include <QCoreApplication>
#include <QObject>
#include <QStringList>
#include <QThread>

class RecordingDisplay : public QObject, public PlayerDisplay {
public:
    // Noted as the window shows them: song line, state text, status line, format.
    void connecting(const QString& text) override { note(QStringLiteral("song:") + text); }
    void notPlaying() override { note(QStringLiteral("song:not playing")); }
    void setTitle(const QString& title) override { note(QStringLiteral("song:") + title); }
    void setBuffering(int percent) override { note(QStringLiteral("state:buffering... %1%").arg(percent)); }
    void setStreamName(const QString& name) override { note(QStringLiteral("state:") + name); }
    void setServerAnswer(const QString& line) override { note(QStringLiteral("status:") + line); }
    void setBitrate(const QString& bitrate) override { note(QStringLiteral("status:bitrate: ") + bitrate); }
    void setFormat(const QString& format) override { note(QStringLiteral("format:") + format); }
    void recordingStopped(const QString& notice) override { note(QStringLiteral("stopped:") + notice); }

    QStringList changes;
    bool offThread = false;

private:
    void note(const QString& change)
    {
        offThread = offThread || QThread::currentThread() != QCoreApplication::instance()->thread();
        changes << change;
    }
};

