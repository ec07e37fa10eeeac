#pragma once

#include <QObject>
#include <QString>

#include <gtest/gtest.h>

#include <memory>

namespace lintara::test {

// The control of type T named `name` inside `parent`; a test failure when there is none.
template <class T>
T* child(const QObject* parent, const QString& name) {
    T* found = parent->findChild<T*>(name);
    if (!found) ADD_FAILURE() << "no control named " << name.toStdString();
    return found;
}
template <class T>
T* child(const QObject& parent, const QString& name) {
    return child<T>(&parent, name);
}
template <class T, class W>
T* child(const std::unique_ptr<W>& parent, const QString& name) {
    return child<T>(parent.get(), name);
}
// One of a row of like controls, named with their index from 0: "ipOctet0", "ipOctet1", ...
template <class T>
T* child(const QObject& parent, const char* name, int index) {
    return child<T>(&parent, QLatin1String(name) + QString::number(index));
}
template <class T>
T* child(const QObject* parent, const char* name, int index) {
    return child<T>(parent, QLatin1String(name) + QString::number(index));
}

} // namespace lintara::test
