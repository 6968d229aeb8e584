// A page control is a tab widget; each of its tab sheets is one of its pages.
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>

#include "qt/Binding.h"
#include "qt/QtFormView.h"
#include "qt/QtText.h"
#include "ui/Controls.h"

namespace qtui {

namespace {

// Shows a page control as a QTabWidget: the user's tab changes go to the model, and the model's
// page order and active page are applied to the tabs.
class PageControlBinding : public Binding {
 public:
  using Binding::Binding;

  void Connect() override {
    QTabWidget* tabs = Tabs();
    QtFormView* view = &view_;
    QObject::connect(tabs, &QTabWidget::currentChanged, view, [view, tabs](int index) {
      // An index with no widget, or a widget that no control owns, reports nothing to the model.
      ui::Control* owner = OwnerOf(view, tabs->widget(index));
      if (owner == nullptr) return;
      auto* sheet = dynamic_cast<ui::TabSheet*>(owner);
      Act(view, tabs,
          [sheet](ui::Control& c) { static_cast<ui::PageControl&>(c).UserSelectPage(sheet); });
    });
  }

  void Apply(ui::Prop what) override {
    if (what == ui::Prop::PageOrder)
      ApplyPageOrder();
    else if (what == ui::Prop::ActivePage)
      ApplyActivePage();
    else
      Binding::Apply(what);
  }

  // Overrides the base's null, which is what IsPage in Binding.cpp tests before binding children
  // as tab pages.
  QTabWidget* Tabs() const override { return static_cast<QTabWidget*>(widget_); }

 protected:
  QWidget* Make(QWidget* container) override { return new QTabWidget(container); }

 private:
  const ui::PageControl& Model() const { return static_cast<const ui::PageControl&>(control_); }

  // For example, with the model's order C,A,B and the tabs A,B,C: C at 2 moves to 0, giving C,A,B,
  // then A sits at 1 and B at 2, so neither moves; pages without a binding or a tab are skipped
  // and take no position.
  void ApplyPageOrder() {
    QTabWidget* tabs = Tabs();
    int position = 0;
    for (ui::TabSheet* sheet : Model().Pages()) {
      const Binding* page = BindingOf(sheet);
      if (page == nullptr) continue;
      const int index = tabs->indexOf(page->Widget());
      if (index < 0) continue;
      if (index != position) tabs->tabBar()->moveTab(index, position);
      ++position;
    }
    // Moving tabs can change the current tab, so the model's active page is shown again
    // afterwards.
    ApplyActivePage();
  }

  void ApplyActivePage() {
    QTabWidget* tabs = Tabs();
    const Binding* page = BindingOf(Model().ActivePage());
    // With no binding for the active page, the current tab stays as it is.
    if (page == nullptr) return;
    const int index = tabs->indexOf(page->Widget());
    if (index >= 0 && tabs->currentIndex() != index) tabs->setCurrentIndex(index);
  }
};

// A page of its page control's tab widget, which shows, hides and places it.
class TabSheetBinding : public Binding {
 public:
  using Binding::Binding;

  void Apply(ui::Prop what) override {
    switch (what) {
      case ui::Prop::Text:
        // The tab shows the view's caption with its accelerator, in place of the raw text it got
        // in Make.
        if (const int index = Index(); index >= 0) tabs_->setTabText(index, Caption());
        break;
      case ui::Prop::Visible:
      // The tab widget shows, hides and places the page itself, so the base must not do it.
      case ui::Prop::Bounds:
        break;
      case ui::Prop::PageOrder:
        Pages(ui::Prop::PageOrder);
        break;
      case ui::Prop::TabVisible:
        if (const int index = Index(); index >= 0)
          tabs_->setTabVisible(index, static_cast<const ui::TabSheet&>(control_).TabVisible());
        // Hiding or showing a tab can change the current tab, so the page control shows the
        // model's active page again.
        Pages(ui::Prop::ActivePage);
        break;
      default:
        Binding::Apply(what);
    }
  }

  void Removing() override {
    // Takes the tab out of the tab widget before the view drops the page widget.
    if (const int index = Index(); index >= 0) tabs_->removeTab(index);
  }

 protected:
  QWidget* Make(QWidget* container) override {
    // The container is the tab widget, because this kind is chosen only when the parent's binding
    // has one; the page is made without a parent, and addTab takes it in.
    tabs_ = static_cast<QTabWidget*>(container);
    auto* page = new QWidget;
    tabs_->addTab(page, ToQt(control_.Text()));
    return page;
  }

 private:
  // Gives -1 when the tab widget is gone or the page is no longer in it.
  int Index() const { return tabs_ != nullptr ? tabs_->indexOf(widget_) : -1; }
  // The page control shows what its pages' order and visibility make of it.
  void Pages(ui::Prop what) {
    // Reaches the page control's binding only if this view shows the parent.
    if (Binding* pages = BindingOf(control_.Parent())) pages->Apply(what);
  }

  // A QPointer, so a deleted tab widget reads as null instead of a dangling pointer.
  QPointer<QTabWidget> tabs_;
};

}  // namespace

std::unique_ptr<Binding> BindPageControl(QtFormView& view, ui::Control& control) {
  return std::make_unique<PageControlBinding>(view, control);
}

std::unique_ptr<Binding> BindTabSheet(QtFormView& view, ui::Control& control) {
  return std::make_unique<TabSheetBinding>(view, control);
}

}  // namespace qtui
