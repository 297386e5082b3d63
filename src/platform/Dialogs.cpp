/*
 * Builds message requests for the program's boxes and sends each either to an installed
 * MessageHandler or to a real QMessageBox. Every public entry fills a MessageRequest (caption,
 * text, button captions with a parallel list of modal results, icon type) and passes it to
 * dispatch. dispatch prefers the handler set by SetMessageHandler and otherwise shows the box
 * under an arrow cursor. showBox maps the clicked button back to its result by index, so buttons
 * and results must stay in the same order. MessageValue and MessageWith escape outside values
 * before the text reaches the rich-text path of MessageToHtml.
 */
#include "platform/Dialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <utility>

namespace {
// The handler set by SetMessageHandler; null means real dialogs. It is a plain pointer shared by
// every call, with no lock.
MessageHandler *g_handler = nullptr;

// Falls back to a fixed name when the application sets no display name, so the boxes built by
// showOk always get a caption.
QString appTitle()
{
    const QString t = QGuiApplication::applicationDisplayName();
    return t.isEmpty() ? QStringLiteral("Dalvesta") : t;
}

// Shows one modal box and returns the modal result of the button clicked. Button i answers
// results[i], and a button with no entry in results answers mrOk.
int showBox(const MessageRequest &r)
{
    QMessageBox box;
    box.setWindowTitle(r.caption);
    if (r.kind == MessageRequest::Plain) {
        // Plain text keeps markup characters as they are; \r\n and lone \r become \n so the box
        // still breaks lines.
        box.setTextFormat(Qt::PlainText);
        box.setText(
            QString(r.text).replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n'));
    } else {
        // Every other kind goes through MessageToHtml, so the caller's HTML is rendered.
        box.setTextFormat(Qt::RichText);
        box.setText(MessageToHtml(r.text));
    }
    switch (r.type) {
    case mtWarning:
        box.setIcon(QMessageBox::Warning);
        break;
    case mtError:
        box.setIcon(QMessageBox::Critical);
        break;
    case mtConfirmation:
        box.setIcon(QMessageBox::Question);
        break;
    case mtInformation:
        // An information box of the Show kind has no icon; the other kinds show the information
        // icon.
        box.setIcon(r.kind == MessageRequest::Show ? QMessageBox::NoIcon : QMessageBox::Information);
        break;
    case mtCustom:
        break;
    }
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    QList<QPushButton *> buttons;
    // Every button has the same accept role, so the role tells them apart in no way; only the
    // index into buttons maps a click to its result.
    for (const QString &caption : r.buttons)
        buttons.append(box.addButton(caption, QMessageBox::AcceptRole));
    // The first caption becomes the default button, the one Enter presses.
    if (!buttons.isEmpty())
        box.setDefaultButton(buttons.first());
    // Esc answers no: the box's cancel (or no) button, the only button of a box that has one.
    int escape = int(r.results.indexOf(mrCancel));
    // With neither mrCancel nor mrNo in results, only a one-button box gets Esc; for example
    // results {mrYes, mrOk} on two buttons leave Esc unset.
    if (escape < 0)
        escape = int(r.results.indexOf(mrNo));
    if (escape < 0 && buttons.size() == 1)
        escape = 0;
    // An index past the last button (results longer than buttons) sets no escape button.
    if (escape >= 0 && escape < buttons.size())
        box.setEscapeButton(buttons.at(escape));
    box.exec();
    // When no button of this list was clicked, indexOf gives -1.
    const int i = buttons.indexOf(qobject_cast<QPushButton *>(box.clickedButton()));
    if (i < 0)
        return r.kind == MessageRequest::YesNo ? mrNo : mrCancel;
    return r.results.value(i, mrOk);
}

// With a handler installed nothing is shown. Otherwise the arrow cursor is forced while the modal
// box is up and restored afterwards.
int dispatch(const MessageRequest &r)
{
    if (g_handler)
        return g_handler->handle(r);
    QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    const int result = showBox(r);
    QGuiApplication::restoreOverrideCursor();
    return result;
}

// The caption of an OK button: in Korean, as every other button of the program.
const QString kOk = QStringLiteral("확인");

// One "OK" box under the application title.
void showOk(MessageRequest::Kind kind, const QString &message, int style)
{
    // One button with result mrOk. The value dispatch returns is dropped, because the box offers
    // only OK.
    MessageRequest r;
    r.kind = kind;
    r.caption = appTitle();
    r.text = message;
    r.buttons = {kOk};
    r.results = {mrOk};
    r.style = style;
    dispatch(r);
}
} // namespace

MessageHandler *SetMessageHandler(MessageHandler *handler)
{
    // std::exchange stores the new handler and hands back the old one, so a caller can put it back
    // later.
    return std::exchange(g_handler, handler);
}

QString MessageValue(const QString &value)
{
    // HTML-escapes the value, so it shows literally once the text reaches a rich-text box.
    return value.toHtmlEscaped();
}

QString MessageWith(const QString &markup, std::initializer_list<QString> values)
{
    // Scans once, left to right. %n, with n from 1 to the number of values, becomes the escaped
    // value. Any other % (%0, %n past the values, a trailing %) stays as written. Only one digit
    // is read, so %12 is value 1 followed by "2". Inserted text is not scanned again, so a %
    // inside a value is never replaced.
    const QList<QString> args(values);
    QString text;
    text.reserve(markup.size());
    for (qsizetype i = 0; i < markup.size(); ++i) {
        const QChar c = markup.at(i);
        if (c == QLatin1Char('%') && i + 1 < markup.size()) {
            const int n = markup.at(i + 1).digitValue();
            if (n >= 1 && n <= args.size()) {
                text += MessageValue(args.at(n - 1));
                ++i;
                continue;
            }
        }
        text += c;
    }
    return text;
}

QString MessageToHtml(const QString &message)
{
    // Rich text folds runs of blanks: outside the markup every blank after a blank stays as &nbsp;.
    QString html;
    html.reserve(message.size());
    // Tracks whether the walk is inside <...>, so blanks between attributes of a tag stay single
    // blanks.
    bool inTag = false;
    QChar previous;
    for (const QChar c : message) {
        if (c == QLatin1Char('<'))
            inTag = true;
        else if (c == QLatin1Char('>'))
            inTag = false;
        // The first blank of a run stays a real blank, so the line can still wrap there. For
        // example "a   b" with three blanks becomes "a &nbsp;&nbsp;b".
        if (!inTag && c == QLatin1Char(' ') && previous == QLatin1Char(' '))
            html += QLatin1String("&nbsp;");
        else
            html += c;
        previous = c;
    }
    // Line breaks are converted after the blank pass, and \r\n is replaced first so that it yields
    // one <br> and not two.
    html.replace(QLatin1String("\r\n"), QLatin1String("<br>"));
    html.replace(QLatin1Char('\r'), QLatin1String("<br>"));
    html.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    // The Windows vertical-font alias has no counterpart; a Korean face stands in.
    html.replace(QStringLiteral("@굴림체"), QStringLiteral("NanumGothicCoding"));
    return html;
}

void StyledShowMessage(const QString &message, int style)
{
    showOk(MessageRequest::Show, message, style);
}

void PlainShowMessage(const QString &message)
{
    showOk(MessageRequest::Plain, message, MessageRequest().style);
}

// Builds the buttons in the fixed order of the table below, whatever the order of the bits;
// results follow the same order. helpContext has no effect.
int StyledMessageDlg(const QString &caption, const QString &message, TMsgDlgType type, int style,
                     int helpContext, int buttons)
{
    Q_UNUSED(helpContext);
    MessageRequest r;
    r.kind = MessageRequest::Styled;
    r.caption = caption;
    r.text = message;
    r.type = type;
    r.style = style;
    const struct
    {
        int flag;
        QString caption;
        int result;
    } all[] = {{mbYes, QStringLiteral("예"), mrYes},
               {mbNo, QStringLiteral("아니요"), mrNo},
               {mbOK, kOk, mrOk},
               {mbCancel, QStringLiteral("취소"), mrCancel},
               {mbAbort, QStringLiteral("중단"), mrAbort},
               {mbRetry, QStringLiteral("다시 시도"), mrRetry},
               {mbIgnore, QStringLiteral("무시"), mrIgnore}};
    for (const auto &b : all) {
        if (buttons & b.flag) {
            r.buttons.append(b.caption);
            r.results.append(b.result);
        }
    }
    // A mask with none of the known flags (for example 0) still gets one OK button, so the box can
    // be closed.
    if (r.buttons.isEmpty()) {
        r.buttons = {kOk};
        r.results = {mrOk};
    }
    return dispatch(r);
}

int ShowYesNoDialog(const QString &caption, const QString &message, const QString &noCaption,
                    const QString &yesCaption)
{
    // The yes button comes first and is the default. Esc finds mrNo in results, and closing
    // without a button answers mrNo through the YesNo kind.
    MessageRequest r;
    r.kind = MessageRequest::YesNo;
    r.caption = caption;
    r.text = message;
    r.type = mtConfirmation;
    r.buttons = {yesCaption, noCaption};
    r.results = {mrYes, mrNo};
    return dispatch(r);
}
