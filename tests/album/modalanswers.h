// Answers for the album's modal dialogs in place of a person, shared by the
// album's tests.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <functional>

// Runs `answer` on the next modal dialog of type T, once it is showing.
template <typename T> void answerModal(std::function<void(T*)> answer)
{
    QTimer::singleShot(0, [answer] {
        if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget()))
            answer(dialog);
    });
}

// Clicks the button with `button` as its text in the next question box.
inline void answerQuestion(const QString& button)
{
    answerModal<QMessageBox>([button](QMessageBox* box) {
        for (QAbstractButton* b : box->buttons())
            if (b->text() == button)
                b->click();
    });
}
