#pragma once
// The first frame a window paints, for the benchmarks that time a window until it shows: watch
// the window before whatever shows it is done, then Wait() for the paint.

#include <QEvent>
#include <QEventLoop>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

class FirstPaint : public QObject {
 public:
  explicit FirstPaint(QWidget* window) : window_(window) { window->installEventFilter(this); }
  ~FirstPaint() override {
    if (window_ != nullptr) window_->removeEventFilter(this);
  }
  FirstPaint(const FirstPaint&) = delete;
  FirstPaint& operator=(const FirstPaint&) = delete;

  // Runs Qt's loop until the window has painted or ms have passed; true once it has painted.
  bool Wait(int ms = 10000) {
    if (!seen_) {
      QEventLoop wait;
      waiting_ = &wait;
      QTimer::singleShot(ms, &wait, &QEventLoop::quit);
      wait.exec();
      waiting_ = nullptr;
    }
    return seen_;
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !seen_) {
      seen_ = true;
      if (waiting_ != nullptr) waiting_->quit();
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QPointer<QWidget> window_;  // the window may go before the watcher
  QEventLoop* waiting_ = nullptr;
  bool seen_ = false;
};
