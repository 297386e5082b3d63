// libcurl is opened the first time a web call is made, not with the program: it brings some twenty
// libraries (TLS, Kerberos, LDAP, SSH, ...) whose loading would otherwise come before the login.
// The functions the program calls are defined here and pass the call on; without the library they
// fail as libcurl's own functions fail (no handle, CURLE_FAILED_INIT).
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include <cstdarg>
#include <dlfcn.h>

namespace {
// The library is opened on first use and the handle is kept in a function-local static. If
// libcurl.so.4 is missing, the null handle stays and no later call tries again.
void *library()
{
    // RTLD_NOW resolves all of libcurl's symbols at load. RTLD_LOCAL keeps them out of the global
    // scope. A dlsym on this handle searches libcurl and its dependencies, so it finds the
    // library's functions rather than the forwarders of the same name defined below.
    static void *const handle = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    return handle;
}

// Gives null when either the library or the named symbol is missing.
template<typename F> F resolve(const char *name)
{
    void *const handle = library();
    return handle ? reinterpret_cast<F>(dlsym(handle, name)) : nullptr;
}
} // namespace

// One forwarding function: its own pointer, resolved once.
#define PASS_ON(ret, name, params, args, failed)                                                             \
    extern "C" ret name params                                                                               \
    {                                                                                                        \
        static const auto real = resolve<ret(*) params>(#name);                                              \
        if (!real)                                                                                           \
            return failed;                                                                                   \
        return real args;                                                                                    \
    }
// A forwarder for a void function cannot report failure, so without the library it simply does
// nothing.
#define PASS_ON_VOID(name, params, args)                                                                     \
    extern "C" void name params                                                                              \
    {                                                                                                        \
        static const auto real = resolve<void(*) params>(#name);                                             \
        if (real)                                                                                            \
            real args;                                                                                       \
    }

// Each line defines an extern "C" function with libcurl's own name and signature, so the program's
// calls link here. Each function resolves the real one once, in its own static, and returns the
// last argument when it cannot. For example, curl_easy_init gives nullptr, curl_easy_perform gives
// CURLE_FAILED_INIT, and curl_easy_strerror gives a fixed message.
PASS_ON(CURLcode, curl_global_init, (long flags), (flags), CURLE_FAILED_INIT)
PASS_ON(CURL *, curl_easy_init, (void), (), nullptr)
PASS_ON(CURLcode, curl_easy_perform, (CURL * curl), (curl), CURLE_FAILED_INIT)
PASS_ON_VOID(curl_easy_cleanup, (CURL * curl), (curl))
PASS_ON_VOID(curl_easy_reset, (CURL * curl), (curl))
PASS_ON(const char *, curl_easy_strerror, (CURLcode code), (code), "libcurl is not installed")
PASS_ON_VOID(curl_free, (void *p), (p))
PASS_ON(curl_mime *, curl_mime_init, (CURL * easy), (easy), nullptr)
PASS_ON_VOID(curl_mime_free, (curl_mime * mime), (mime))
PASS_ON(curl_mimepart *, curl_mime_addpart, (curl_mime * mime), (mime), nullptr)
PASS_ON(CURLcode, curl_mime_name, (curl_mimepart * part, const char *name), (part, name), CURLE_FAILED_INIT)
PASS_ON(CURLcode, curl_mime_filename, (curl_mimepart * part, const char *filename), (part, filename),
        CURLE_FAILED_INIT)
PASS_ON(CURLcode, curl_mime_filedata, (curl_mimepart * part, const char *filename), (part, filename),
        CURLE_FAILED_INIT)
PASS_ON(CURLcode, curl_mime_type, (curl_mimepart * part, const char *mimetype), (part, mimetype),
        CURLE_FAILED_INIT)
PASS_ON(CURLcode, curl_mime_data, (curl_mimepart * part, const char *data, size_t size), (part, data, size),
        CURLE_FAILED_INIT)
PASS_ON(struct curl_slist *, curl_slist_append, (struct curl_slist * list, const char *data), (list, data),
        nullptr)
PASS_ON_VOID(curl_slist_free_all, (struct curl_slist * list), (list))
PASS_ON(CURLM *, curl_multi_init, (void), (), nullptr)
PASS_ON(CURLMcode, curl_multi_cleanup, (CURLM * multi), (multi), CURLM_BAD_HANDLE)
PASS_ON(CURLMcode, curl_multi_add_handle, (CURLM * multi, CURL *easy), (multi, easy), CURLM_BAD_HANDLE)
PASS_ON(CURLMcode, curl_multi_remove_handle, (CURLM * multi, CURL *easy), (multi, easy), CURLM_BAD_HANDLE)
PASS_ON(CURLMcode, curl_multi_perform, (CURLM * multi, int *running), (multi, running), CURLM_BAD_HANDLE)
PASS_ON(CURLMsg *, curl_multi_info_read, (CURLM * multi, int *queued), (multi, queued), nullptr)
PASS_ON(CURLMcode, curl_multi_poll,
        (CURLM * multi, struct curl_waitfd extra[], unsigned int extraCount, int timeoutMs, int *ready),
        (multi, extra, extraCount, timeoutMs, ready), CURLM_BAD_HANDLE)
PASS_ON(CURLU *, curl_url, (void), (), nullptr)
PASS_ON_VOID(curl_url_cleanup, (CURLU * url), (url))
PASS_ON(CURLUcode, curl_url_get, (CURLU * url, CURLUPart what, char **part, unsigned int flags),
        (url, what, part, flags), CURLUE_OUT_OF_MEMORY)
PASS_ON(CURLUcode, curl_url_set, (CURLU * url, CURLUPart what, const char *part, unsigned int flags),
        (url, what, part, flags), CURLUE_OUT_OF_MEMORY)

// An option takes one value whose kind its number tells (as libcurl reads it).
extern "C" CURLcode curl_easy_setopt(CURL *curl, CURLoption option, ...)
{
    using Real = CURLcode (*)(CURL *, CURLoption, ...);
    // The static is initialised once, on the first call, and C++ makes that initialisation
    // thread-safe.
    static const auto real = resolve<Real>("curl_easy_setopt");
    if (!real)
        return CURLE_FAILED_INIT;
    // A variadic argument cannot be passed on as it is, so the one value must be read with its
    // true type and handed over again.
    va_list values;
    va_start(values, option);
    CURLcode result;
    // libcurl numbers each option as a type base plus an index, so comparing with the bases tells
    // the value's kind. Options below the object-pointer base take a long, and those in the off_t
    // range take a curl_off_t. All others, including string, function-pointer and blob options,
    // take a pointer. Reading any of them with the wrong type is undefined behaviour.
    if (option < CURLOPTTYPE_OBJECTPOINT)
        result = real(curl, option, va_arg(values, long));
    else if (option >= CURLOPTTYPE_OFF_T && option < CURLOPTTYPE_BLOB)
        result = real(curl, option, va_arg(values, curl_off_t));
    else
        result = real(curl, option, va_arg(values, void *)); // data, callbacks, blobs
    // va_end must follow va_start in the same function before returning.
    va_end(values);
    return result;
}

// Every item is returned through one pointer.
extern "C" CURLcode curl_easy_getinfo(CURL *curl, CURLINFO info, ...)
{
    using Real = CURLcode (*)(CURL *, CURLINFO, ...);
    // Resolved once, like the forwarders above.
    static const auto real = resolve<Real>("curl_easy_getinfo");
    if (!real)
        return CURLE_FAILED_INIT;
    va_list values;
    va_start(values, info);
    // Every CURLINFO item takes a single pointer argument (long *, char **, curl_off_t * and so
    // on), so one void * forwards any of them.
    void *const out = va_arg(values, void *);
    va_end(values);
    // The pointer is passed on unchanged, so libcurl writes directly into the caller's variable.
    return real(curl, info, out);
}
