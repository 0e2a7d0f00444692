#pragma once
// For widget tests: answers the modal boxes and dialogs that the real kit
// opens, and starts the test program with its QApplication. Header only,
// since the shared test support carries no Qt.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <cstdio>
#include <functional>

// The modal widget now shown, if any. Under a loaded offscreen platform the
// application may not yet report a freshly shown dialog as its active modal
// widget, so a visible modal top-level widget counts as well.
inline QWidget* shownModal() {
  if (QWidget* active = QApplication::activeModalWidget()) return active;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (widget->isVisible() && widget->isModal()) return widget;
  return nullptr;
}

// Runs `answer` on the next modal widget once it is shown. A widget that the
// answer leaves open is closed after a while, so that a failing answer fails
// the test instead of hanging it.
inline void whenModal(std::function<void(QWidget*)> answer) {
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, [poll, answer] {
    QWidget* modal = shownModal();
    if (!modal) return;
    poll->stop();
    poll->deleteLater();
    QPointer<QWidget> shown(modal);
    answer(modal);
    QTimer::singleShot(20000, [shown] {
      if (!shown || !shown->isVisible()) return;
      ADD_FAILURE() << "a modal widget was left open";
      shown->close();
    });
  });
  poll->start(10);
}

// Writes a message box's title, icon number and text to standard error
// (where a death test can match them), then presses its OK button.
inline void reportAndAccept(QWidget* modal) {
  auto* box = qobject_cast<QMessageBox*>(modal);
  ASSERT_NE(box, nullptr);
  std::fprintf(stderr, "box title=[%s] icon=%d text=[%s]\n", qPrintable(box->windowTitle()),
               static_cast<int>(box->icon()), qPrintable(box->text()));
  box->accept();
}

// The main of a widget test program: offscreen unless told otherwise (the
// test list is read without the test environment too). Death tests start a
// fresh copy of the program, so that the Qt application is never forked.
inline int runWidgetTests(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  return RUN_ALL_TESTS();
}
