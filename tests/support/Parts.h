#pragma once

#include <QLatin1String>
#include <QObject>
#include <QWidget>

#include <stdexcept>
#include <string>

namespace quillon {

// A part of a window or dialog by its object name; a missing part fails the test.
template<class T = QWidget>
T &part(const QObject &window, const char *name)
{
    T *found = window.findChild<T *>(QLatin1String(name));
    if (!found)
        throw std::runtime_error(std::string("The window has no part named ") + name);
    return *found;
}

} // namespace quillon
