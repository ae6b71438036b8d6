#pragma once
// The audio engine as the main form sets it up and releases it.

class AudioService {
public:
    virtual ~AudioService() = default;
    // During the main form's load, after the tray icon is added.
    virtual void setUp() = 0;
    // At shutdown, before anything is written.
    virtual void release() = 0;
};

// The engine of the installation folder (initbass, freeAudioLibrary).
class EngineAudio : public AudioService {
public:
    void setUp() override;
    void release() override;
};
