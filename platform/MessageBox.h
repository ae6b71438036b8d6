#pragma once
// The program's messages as a service each part is handed: Messages to show
// one, MessageOutput for where they end up (boxes with an OK button here, the
// log of a scripted run in the app), UiThreadMessages to call it from any
// thread without waiting.

#include <QString>
#include <memory>

enum class MessageIcon { None, Stop, Exclamation, Information };

// The messages a part of the program shows, as a service it is handed.
class Messages {
public:
    virtual ~Messages() = default;
    virtual void show(const QString& text, const QString& title, MessageIcon icon) = 0;
};

// Where the messages end up; its own calls on the user-interface thread only.
class MessageOutput : public Messages {
public:
    // Closes every open box (their callers go on) and shows none from now on.
    virtual void closeAll() = 0;
    // The shutdown's own last word: shown even after closeAll, waited for.
    virtual void showFinal(const QString& text, const QString& title, MessageIcon icon) = 0;
    // Told without waiting for anyone, for an end nobody may hold up.
    virtual void tell(const QString& text, const QString& title) = 0;
};

// Message boxes with an OK button; tell is a desktop notification.
class MessageBoxes : public MessageOutput {
public:
    void show(const QString& text, const QString& title, MessageIcon icon) override;
    void closeAll() override;
    void showFinal(const QString& text, const QString& title, MessageIcon icon) override;
    void tell(const QString& text, const QString& title) override;

private:
    bool closed_ = false;
};

// Messages callable from any thread: one asked for on another thread is
// handed to the user-interface thread (postToUi) and the caller goes on at
// once; every message reaches target there in the order asked. Once this is
// gone, a message still on its way is dropped.
class UiThreadMessages : public Messages {
public:
    explicit UiThreadMessages(Messages& target);
    ~UiThreadMessages() override;
    UiThreadMessages(const UiThreadMessages&) = delete;
    UiThreadMessages& operator=(const UiThreadMessages&) = delete;

    void show(const QString& text, const QString& title, MessageIcon icon) override;

private:
    // Shared with the messages on their way; cleared on the user-interface thread.
    std::shared_ptr<Messages*> target_;
};
