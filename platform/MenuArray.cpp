#include "platform/MenuArray.h"

#include <QAction>
#include <QMenu>

#include <algorithm>

MenuArray::MenuArray(QMenu* menu, QAction* before, QObject* parent)
    : QObject(parent), menu_(menu), before_(before)
{
    append(QString());
}

MenuArray::~MenuArray()
{
    for (Element& element : elements_)
        delete element.action;
}

QAction* MenuArray::createAction(int index)
{
    auto* action = new QAction(menu_);
    menu_->insertAction(before_, action);
    connect(action, &QAction::triggered, this, [this, index] { onTriggered(index); });
    return action;
}

int MenuArray::append(const QString& caption, const QString& tag)
{
    const int index = count();
    Element element;
    element.action = createAction(index);
    element.caption = caption;
    element.tag = tag;
    applyCaption(element);
    elements_.push_back(element);
    return index;
}

void MenuArray::truncate(int keep)
{
    keep = std::max(keep, 1);
    while (count() > keep) {
        delete elements_.back().action;
        elements_.pop_back();
    }
}

QString MenuArray::caption(int index) const
{
    return isValidIndex(index) ? elements_[index].caption : QString();
}

void MenuArray::setCaption(int index, const QString& caption)
{
    if (!isValidIndex(index))
        return;
    elements_[index].caption = caption;
    applyCaption(elements_[index]);
}

QString MenuArray::tag(int index) const
{
    return isValidIndex(index) ? elements_[index].tag : QString();
}

void MenuArray::setTag(int index, const QString& tag)
{
    if (isValidIndex(index))
        elements_[index].tag = tag;
}

bool MenuArray::isChecked(int index) const
{
    return isValidIndex(index) && elements_[index].checked;
}

void MenuArray::setChecked(int index, bool checked)
{
    if (!isValidIndex(index))
        return;
    elements_[index].checked = checked;
    applyChecked(elements_[index]);
}

void MenuArray::clearChecks()
{
    for (int i = 0; i < count(); ++i)
        setChecked(i, false);
}

bool MenuArray::isVisible(int index) const
{
    return isValidIndex(index) && elements_[index].action->isVisible();
}

void MenuArray::setVisible(int index, bool visible)
{
    if (isValidIndex(index))
        elements_[index].action->setVisible(visible);
}

bool MenuArray::isEnabled(int index) const
{
    return isValidIndex(index) && elements_[index].action->isEnabled();
}

void MenuArray::setEnabled(int index, bool enabled)
{
    if (isValidIndex(index))
        elements_[index].action->setEnabled(enabled);
}

void MenuArray::setSubmenu(int index, QMenu* submenu)
{
    if (!isValidIndex(index))
        return;
    elements_[index].action->setMenu(submenu);
    connect(submenu, &QMenu::aboutToShow, this, [this, index] { emit opened(index); });
}

QAction* MenuArray::action(int index) const
{
    return isValidIndex(index) ? elements_[index].action : nullptr;
}

QString MenuArray::displayText(const QString& caption)
{
    QString text = caption;
    text.replace(u'&', QStringLiteral("&&"));
    return text;
}

void MenuArray::applyCaption(Element& element)
{
    const bool separator = element.caption == QStringLiteral("-");
    element.action->setSeparator(separator);
    element.action->setText(separator ? QString() : displayText(element.caption));
}

void MenuArray::applyChecked(Element& element)
{
    // Checkable only while checked, so that Qt never toggles a mark by itself.
    element.action->setCheckable(element.checked);
    element.action->setChecked(element.checked);
}

void MenuArray::onTriggered(int index)
{
    if (!isValidIndex(index))
        return;
    applyChecked(elements_[index]); // the model, not Qt's toggle, owns the mark
    emit clicked(index);
}
