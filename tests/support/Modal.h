#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace lintara::test {

// Acts on the modal dialog of type D as soon as it is up; closes any other one with a failure.
template <class D>
void onNextModal(std::function<void(D*)> act, int attempts = 50) {
    QTimer::singleShot(0, [act, attempts] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal && attempts > 0) {
            onNextModal<D>(act, attempts - 1);
            return;
        }
        auto* dialog = qobject_cast<D*>(modal);
        if (!dialog) {
            ADD_FAILURE() << "expected dialog did not open";
            if (auto* other = qobject_cast<QDialog*>(modal)) other->reject();
            return;
        }
        act(dialog);
    });
}

} // namespace lintara::test
