// The one-line box for the number of decimal places, in integer input mode:
// only "-" and digits can be typed, and the text is normalised to a plain
// integer when the box loses the keyboard focus.
#ifndef SUMORA_UI_DECIMALS_BOX_H_
#define SUMORA_UI_DECIMALS_BOX_H_

#include <QLineEdit>
#include <QString>

namespace sumora {

class DecimalsBox : public QLineEdit {
  Q_OBJECT

 public:
  explicit DecimalsBox(QWidget* parent = nullptr);

  // Applies the normalisation of the window model; when the text changes, the
  // caret goes to where the selection started.
  void Normalize();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
};

}  // namespace sumora

#endif  // SUMORA_UI_DECIMALS_BOX_H_
