#pragma once

#include "data/Dealer.h"

#include <QHash>
#include <QString>
#include <QWidget>

class CaptionPanel;

// Base of the tabbed child windows that the main window opens through FormOpen. The window's caption
// panel (its one CaptionPanel, PCaption) is its drag handle (the main window's AddIcon); closing the window
// (its own exit button, or the main window's ChildFormClose) closes its tab frame too, which frees it and its
// tab. Other windows reach a child through the typed entry points below, never by method name. The
// window reads the logged-in dealer through dealer().
class TChildForm : public QWidget, public DealerView
{
    Q_OBJECT

public:
    explicit TChildForm(const Dealer &dealer, QWidget *parent = nullptr);

    // What the window reads from the database as it opens (its lists, its first search). The main
    // window runs it under the action guard once the window is built and placed: a failure is shown
    // and the window stays open. Does nothing in a window that reads nothing then.
    virtual void Load() {}
    // False when the load failed: the window then runs no search of its own.
    bool Loaded() const { return m_loaded; }
    // The window's search, as its "조회" button runs it. Does nothing in a window without one.
    virtual void BtnSeekClick() {}
    // Fills controls before the window is used: each value goes to the control of that name
    // (edits, labels, combo boxes, ...); a name without a control is skipped.
    virtual void PrepareValues(const QHash<QString, QString> &values);
    // The dealer's point balance, as the main window read it before opening the window; shown by the
    // windows that show one (the detailed register lookup), ignored by the others.
    virtual void SetPointBalance(qint64) {}

    // The caption panel, or null when the window has none.
    ::CaptionPanel *CaptionPanel() const;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    friend class TFrmMain;
    bool m_loaded = true;
};
