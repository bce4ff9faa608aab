// The calculator's window: the input box, the result box and the controls
// around them. Every change that can change a result goes at once to the
// result box's model (window/result_box.h), and the result box applies the
// edit it answers.
#ifndef SUMORA_UI_MAIN_WINDOW_H_
#define SUMORA_UI_MAIN_WINDOW_H_

#include <QPoint>
#include <QSize>
#include <QWidget>
#include <array>
#include <filesystem>
#include <optional>
#include <vector>

#include "window/control_table.h"
#include "window/result_box.h"
#include "window/window_size.h"

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace sumora {

class AboutLink;
class DecimalsBox;
class TextBox;

// The controls carry their roles as object names ("InputBox", "OutputBox",
// "DecimalsBox", "ScientificCheck", "TopmostCheck", "ClearButton",
// "CopyButton", "CalcButton", "AboutLink", "HeadingLabel", "DecimalsLabel",
// "DecimalsPanel", "IconBox", "OptionsFrame", "ButtonBar").
class MainWindow : public QWidget, public SizedWindow {
  Q_OBJECT

 public:
  // Builds the window hidden, at its designed size, centred on the primary
  // screen, speaking the user's language (QLocale's UI languages). The
  // window size is kept in the settings file at settings_path.
  explicit MainWindow(std::filesystem::path settings_path,
                      QWidget* parent = nullptr);
  // Saves the window size first, while every control still exists.
  ~MainWindow() override;

  // The step after building: the tooltip of the scientific check box, then
  // the stored window size.
  void Created();

  // Places the controls for the current client size.
  void ApplyLayout();

  // Reads the stored outer size and gives it to the window; a size below 10
  // becomes 100.
  void RestoreStoredSize();
  // Writes the current outer size.
  void StoreSize();

  // The outer size, frame and title bar included, as far as it is known;
  // before the window manager has framed the window it is the size the
  // window will get.
  QSize CurrentOuterSize() const;
  // The outer size the window has when it is neither maximised nor
  // minimised: what is stored.
  QSize NormalOuterSize() const;

  // SizedWindow
  sumora::OuterSize GetOuterSize() const override;
  void SetOuterSize(sumora::OuterSize size) override;

  // A pass with nothing changed (the calculate button): rewrites a result
  // box the user typed into.
  void CalculationPass();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void BuildControls();
  QWidget* MakeControl(const ControlSpec& entry, QWidget* parent);
  void ConnectEvents();

  // Handlers.
  void SelectAll(QPlainTextEdit* box, int key_code, int modifiers);
  void CopyResults();
  void ClearInput();
  void SetTopmost();
  void ShowAbout();

  // The input box's change, as its document reports it, to the result box.
  void InputChanged(int position, int removed, int added);
  void ScientificClicked();
  void DecimalsChanged(const QString& text);
  // Makes an edit of the input box that Clear or About asks for.
  void EditInput(const InputEdit& edit);
  // Applies the result box's edit.
  void ShowResults(const BoxEdit& edit);
  // Scrolls the result of the caret's line into view.
  void ShowCaretsResult();
  void ResizeOuter(QSize outer);
  void ApplyPendingOuterSize();
  void NoteNormalSize();

  std::filesystem::path settings_path_;
  Language language_;

  // Every control by its role; the window itself under kMainWindow.
  std::array<QWidget*, kRoleCount> controls_{};
  AboutLink* about_link_ = nullptr;
  QCheckBox* scientific_check_ = nullptr;
  QCheckBox* topmost_check_ = nullptr;
  TextBox* input_box_ = nullptr;
  QPushButton* clear_button_ = nullptr;
  QPushButton* copy_button_ = nullptr;
  QPushButton* calc_button_ = nullptr;
  QLabel* decimals_label_ = nullptr;
  DecimalsBox* decimals_box_ = nullptr;
  TextBox* output_box_ = nullptr;

  // The result box's model: the input's lines and their results.
  ResultBox results_{BoxLines::kDocument};
  bool writing_output_ = false;

  // The outer size the window is to have once its frame is known.
  std::optional<QSize> pending_outer_;
  // The last outer size the window had while it was neither maximised nor
  // minimised, and framed.
  std::optional<QSize> normal_outer_;

  // Moving the window by hand where the window system cannot.
  std::optional<QPoint> drag_offset_;
};

}  // namespace sumora

#endif  // SUMORA_UI_MAIN_WINDOW_H_
