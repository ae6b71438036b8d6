#include "core/MenuModel.h"

#include <algorithm>

MenuModel::MenuModel(QObject* parent) : QObject(parent)
{
    items_.emplace_back();
}

int MenuModel::append(const QString& caption, const QString& tag)
{
    const int index = count();
    MenuItem item;
    item.caption = caption;
    item.tag = tag;
    items_.push_back(std::move(item));
    emit appended(index);
    return index;
}

void MenuModel::truncate(int keep)
{
    keep = std::max(keep, 1);
    if (keep >= count())
        return;
    items_.resize(size_t(keep));
    emit truncated(keep);
}

template <typename Apply>
void MenuModel::update(int index, Apply apply)
{
    if (!isValidIndex(index))
        return;
    apply(items_[size_t(index)]);
    emit changed(index);
}

QString MenuModel::caption(int index) const
{
    return isValidIndex(index) ? item(index).caption : QString();
}

void MenuModel::setCaption(int index, const QString& caption)
{
    update(index, [&](MenuItem& item) { item.caption = caption; });
}

QString MenuModel::icon(int index) const
{
    return isValidIndex(index) ? item(index).icon : QString();
}

void MenuModel::setIcon(int index, const QString& path)
{
    if (isValidIndex(index) && item(index).icon != path)
        update(index, [&](MenuItem& item) { item.icon = path; });
}

QString MenuModel::tag(int index) const
{
    return isValidIndex(index) ? item(index).tag : QString();
}

void MenuModel::setTag(int index, const QString& tag)
{
    // The Tag is never shown: no view needs to hear of it.
    if (isValidIndex(index))
        items_[size_t(index)].tag = tag;
}

bool MenuModel::isChecked(int index) const
{
    return isValidIndex(index) && item(index).checked;
}

void MenuModel::setChecked(int index, bool checked)
{
    if (isChecked(index) != checked)
        update(index, [&](MenuItem& item) { item.checked = checked; });
}

void MenuModel::clearChecks()
{
    for (int i = 0; i < count(); ++i)
        setChecked(i, false);
}

bool MenuModel::isVisible(int index) const
{
    return isValidIndex(index) && item(index).visible;
}

void MenuModel::setVisible(int index, bool visible)
{
    update(index, [&](MenuItem& item) { item.visible = visible; });
}

bool MenuModel::isEnabled(int index) const
{
    return isValidIndex(index) && item(index).enabled;
}

void MenuModel::setEnabled(int index, bool enabled)
{
    update(index, [&](MenuItem& item) { item.enabled = enabled; });
}

void MenuModel::click(int index)
{
    if (isValidIndex(index))
        emit clicked(index);
}

void MenuModel::open(int index)
{
    if (isValidIndex(index))
        emit opened(index);
}
