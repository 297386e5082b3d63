#pragma once

#include <QObject>
#include <QString>
#include <QWidget>
#include <cstddef>
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

// How a guarded action reports its failure.
struct ActionOptions
{
    // The window's own failure text in place of the error's words; a "%1" in it stands for those
    // words (for example "조회 오류: %1"). Empty: the error's words alone.
    QString failureText;
    // With failureText: a refusal of a procedure (SQLSTATE 45000) adds its words on a second line;
    // any other failure shows failureText alone.
    bool refusalOnSecondLine = false;
    int style = 4;
};

// The failure text, and a procedure's refusal on the second line ("저장이 되지 않습니다 ..." + why).
ActionOptions RefusalOnSecondLine(const QString &failureText);

// The guard around one user action. A database error (SqlError), a text that is no valid date or
// number (ConvertError) or a failed web call (Http::Error) thrown by the action is shown once through
// the message seam (its words as plain text; a server out of reach as SqlErrorText words it, below the
// window's own failure text where it has one), after
// any busy cursor the action left set has been taken down; other exceptions pass through. Returns
// true when the action ran to its end. owner is the window whose action it is (may be null); it
// names the failure in the "pelmora.action" debug log.
bool RunAction(QWidget *owner, const std::function<void()> &action, const ActionOptions &options = {});
bool RunAction(QWidget *owner, const std::function<void()> &action, int style);

// As above, but the window's own failure text is shown in place of the error's words; a "%1" in it
// stands for those words.
bool RunAction(QWidget *owner, const std::function<void()> &action, const QString &failureText,
               int style = 4);

// Runs a step whose database error the caller may pass over (a courtesy read, a log row): such an
// error gives false, but one of a lost connection (IsConnectionError) is thrown on to the guard around
// the step, which says it. True when the step ran to its end.
bool IgnoreSqlErrorUnlessLost(const std::function<void()> &step);

namespace ActionGuardDetail {
// True when f takes the first n of the signal's arguments.
template<typename F, typename Tuple, std::size_t... I> constexpr bool takesPrefix(std::index_sequence<I...>)
{
    return std::is_invocable_v<F &, std::tuple_element_t<I, Tuple>...>;
}

// Calls f with as many of the signal's arguments as it takes (the longest prefix), as Qt's connect does.
template<std::size_t N, typename F, typename Tuple> void callWithPrefix(F &f, Tuple &args)
{
    if constexpr (takesPrefix<F, Tuple>(std::make_index_sequence<N>{})) {
        [&]<std::size_t... I>(std::index_sequence<I...>)
        {
            std::invoke(f, std::get<I>(args)...);
        }
        (std::make_index_sequence<N>{});
    } else {
        static_assert(N > 0, "the handler takes none of the signal's arguments");
        if constexpr (N > 0)
            callWithPrefix<N - 1>(f, args);
    }
}
} // namespace ActionGuardDetail

// The one way a window connects a control's signal to its handler: each emission runs the handler
// inside RunAction(owner, ..., options). handler is a member function of owner (&TFrmX::BtnSeekClick)
// or a callable; it receives as many of the signal's arguments as it takes, as with QObject::connect.
// The connection ends with owner.
template<typename Sender, typename Signal, typename Owner, typename Handler>
QMetaObject::Connection ConnectAction(Sender *sender, Signal signal, Owner *owner, Handler handler,
                                      const ActionOptions &options = {})
{
    static_assert(std::is_base_of_v<QWidget, Owner>, "the owner of an action is a window");
    if constexpr (std::is_member_function_pointer_v<Handler>) {
        auto member = [owner, handler](auto &...args) -> decltype(std::invoke(handler, owner, args...)) {
            return std::invoke(handler, owner, args...);
        };
        return ConnectAction(sender, signal, owner, member, options);
    } else {
        return QObject::connect(sender, signal, owner, [owner, handler, options](const auto &...args) {
            auto tuple = std::forward_as_tuple(args...);
            RunAction(
                owner, [&]() { ActionGuardDetail::callWithPrefix<sizeof...(args)>(handler, tuple); },
                options);
        });
    }
}
