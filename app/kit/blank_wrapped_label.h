#pragma once
// A label whose text, when wider than the label, is broken onto further
// lines at blanks only (never inside a word, as a path without blanks
// shows); what does not fit the label's size is cut off.

#include <QLabel>

namespace kit {

// The lines of `text` broken at blanks to fit `width` pixels in `metrics`,
// joined by line breaks. A text that fits stays as it is; a word wider than
// the width stands alone on its line.
QString wrapAtBlanks(const QString& text, const QFontMetrics& metrics, int width);

class BlankWrappedLabel : public QLabel {
 public:
  // The label keeps `width`: controls are never resized.
  BlankWrappedLabel(const QString& caption, int width);

  const QString& caption() const { return caption_; }

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void rewrap();
  QString caption_;
  int width_;
};

}  // namespace kit
