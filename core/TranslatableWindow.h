#pragma once
// A window whose texts come from a Texts value. The translation hands every
// registered window the new value; a window of any floor implements this
// and is registered by whoever creates it, so the translation never needs
// to know the window's class.

#include <algorithm>
#include <vector>

class Texts;

class TranslatableWindow {
public:
    virtual ~TranslatableWindow() = default;
    // Sets every element of the window that a text ID names.
    virtual void applyTexts(const Texts& texts) = 0;
};

// The windows that take part in a translation, in the order they were added.
class TranslatableWindows {
public:
    void add(TranslatableWindow* window)
    {
        if (window && std::find(windows_.begin(), windows_.end(), window) == windows_.end())
            windows_.push_back(window);
    }
    // A window loaded after the start: texts now, every translation from now on.
    void addTranslated(TranslatableWindow& window, const Texts& texts)
    {
        window.applyTexts(texts);
        add(&window);
    }
    void remove(TranslatableWindow* window) { std::erase(windows_, window); }
    void applyTexts(const Texts& texts) const
    {
        // A copy: a window may add or remove one while it is being translated.
        const std::vector<TranslatableWindow*> windows = windows_;
        for (TranslatableWindow* window : windows)
            window->applyTexts(texts);
    }

private:
    std::vector<TranslatableWindow*> windows_;
};
