/*
 * Breaks a label's caption at blanks to fit the width fixed at construction, and breaks it again
 * whenever the font changes.
 */
#include "kit/blank_wrapped_label.h"

#include <QEvent>
#include <QStringList>

namespace kit {

QString wrapAtBlanks(const QString& text, const QFontMetrics& metrics, int width) {
  if (metrics.horizontalAdvance(text) <= width) return text;
  QStringList lines;
  QString line;
  for (const QString& word : text.split(QLatin1Char(' '))) {
    const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
    // An empty line takes the next word whatever its width, so a word wider than width stands
    // alone and never leaves an empty line before it.
    if (line.isEmpty() || metrics.horizontalAdvance(longer) <= width) {
      line = longer;
    } else {
      lines << line;
      line = word;
    }
  }
  lines << line;
  return lines.join(QLatin1Char('\n'));
}

BlankWrappedLabel::BlankWrappedLabel(const QString& caption, int width)
    : caption_(caption), width_(width) {
  setTextFormat(Qt::PlainText);
  setWordWrap(false);
  rewrap();
}

void BlankWrappedLabel::changeEvent(QEvent* event) {
  QLabel::changeEvent(event);
  // Font changes alter pixel widths, so the breaks are recomputed.
  if (event->type() == QEvent::FontChange) rewrap();
}

void BlankWrappedLabel::rewrap() { setText(wrapAtBlanks(caption_, fontMetrics(), width_)); }

}  // namespace kit
