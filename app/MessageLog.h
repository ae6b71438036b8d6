#pragma once
// The messages of a scripted run: when the environment names
// TUNELARK_MESSAGE_LOG, every message is appended to that file as one line
// "title|text" (line breaks as \n) instead of being shown, so that the run
// never waits for a click.

#include "platform/MessageBox.h"

#include <memory>

class MessageLog : public MessageOutput {
public:
    explicit MessageLog(QString path) : path_(std::move(path)) {}

    void show(const QString& text, const QString& title, MessageIcon icon) override;
    void closeAll() override {}
    void showFinal(const QString& text, const QString& title, MessageIcon icon) override;
    void tell(const QString& text, const QString& title) override;

private:
    QString path_;
};

// The log when the environment names one, else message boxes.
std::unique_ptr<MessageOutput> messageOutputForEnvironment();
