// A page's button with its object name and hint (shown as its tooltip).
#pragma once

#include "ui/QtText.h"

#include <QPushButton>

namespace kestramo::ui {

inline QPushButton* NamedButton(const char* caption, const char* name, const char* hint, QWidget* parent)
{
    auto* b = new QPushButton(ToQt(caption), parent);
    b->setObjectName(ToQt(name));
    if (*hint) b->setToolTip(ToQt(hint));
    return b;
}

}  // namespace kestramo::ui
