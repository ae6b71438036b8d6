#pragma once
// A menu control array as data: a run of items indexed from 0, each with a
// Caption, a hidden Tag, a check mark and a visible and an enabled flag.
// Element 0 always exists; items are appended and removed at the end. The
// Caption "-" makes a separator. Views (platform/MenuView) show a model in
// a real menu and report clicks and openings back through it; the code
// that fills a model never sees a menu.

#include <QObject>
#include <QString>
#include <vector>

struct MenuItem {
    QString caption;
    QString tag;
    bool visible = true;
    bool enabled = true;
    bool checked = false;
    QString icon; // a picture file shown beside the caption; empty for none
};

class MenuModel : public QObject {
    Q_OBJECT
public:
    // Element 0 with an empty caption.
    explicit MenuModel(QObject* parent = nullptr);

    int count() const { return static_cast<int>(items_.size()); }
    int lastIndex() const { return count() - 1; }
    bool isValidIndex(int index) const { return index >= 0 && index < count(); }
    const MenuItem& item(int index) const { return items_.at(size_t(index)); }

    // Appends a visible, enabled, unchecked item; returns its index.
    int append(const QString& caption, const QString& tag = {});
    // Keeps the first keep items (at least one).
    void truncate(int keep);
    // Removes every item but element 0 (whose state stays).
    void clearToFirst() { truncate(1); }
    void removeLast() { truncate(count() - 1); }

    // Out-of-range indexes read as an empty, hidden, unchecked item and
    // are ignored by the setters.
    QString caption(int index) const;
    void setCaption(int index, const QString& caption);
    QString tag(int index) const;
    void setTag(int index, const QString& tag);
    bool isChecked(int index) const;
    void setChecked(int index, bool checked);
    void clearChecks();
    bool isVisible(int index) const;
    void setVisible(int index, bool visible);
    bool isEnabled(int index) const;
    void setEnabled(int index, bool enabled);
    QString icon(int index) const;
    // Told only when it differs.
    void setIcon(int index, const QString& path);

    static bool isSeparator(const QString& caption) { return caption == QStringLiteral("-"); }

    // What a view reports; each emits the matching signal for a valid index.
    void click(int index);
    void open(int index);

signals:
    void clicked(int index);
    void opened(int index);
    // For views: items [first, count) were appended; items from keep on were
    // removed; item index changed.
    void appended(int first);
    void truncated(int keep);
    void changed(int index);

private:
    template <typename Apply>
    void update(int index, Apply apply);

    std::vector<MenuItem> items_;
};
