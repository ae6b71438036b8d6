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

class Messages;

// The engine of the installation folder (initbass, freeAudioLibrary); its
// refusals and failures are shown through messages.
class EngineAudio : public AudioService {
public:
    explicit EngineAudio(Messages& messages) : messages_(messages) {}
    void setUp() override;
    void release() override;

private:
    Messages& messages_;
};
