#pragma once
// The real engine for the tests that play through it: null output, and a
// stream the server closed ends at once (no reconnect). Call it as
// ASSERT_NO_FATAL_FAILURE(loadRealEngine()); settings the engine reads at
// set-up (e.g. TUNELARK_NETBUFFER) go before it.
#include "playback/AudioLibrary.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstdlib>
#include <gtest/gtest.h>

#ifdef REAL_ENGINE
inline void loadRealEngine()
{
    setenv("TUNELARK_AUDIO_OUTPUT", "null", 1);
    setenv("TUNELARK_RECONNECT", "0", 1);
    AudioLibrary& engine = audioLibrary();
    ASSERT_TRUE(engine.load(QString::fromLocal8Bit(REAL_ENGINE))) << engine.loadError().toStdString();
    ASSERT_TRUE(engine.BASS_Init(-1, 44100, 0, nullptr, nullptr));
}
#endif

#ifdef MP3_TONE
// The 20 s tone the build makes for these tests.
inline QByteArray mp3Tone()
{
    QFile file(QStringLiteral(MP3_TONE));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
#endif
