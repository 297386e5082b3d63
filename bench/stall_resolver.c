/* A name server that does not answer, for bench_startup (loaded with LD_PRELOAD into the processes it
 * starts): getaddrinfo of a name that is neither an address nor "localhost" waits STALL_RESOLVER_MS
 * milliseconds (10,000 when unset) and then fails as a lookup that timed out. Addresses pass through to
 * the C library at once, so the database and the stand-in services on 127.0.0.1 answer as usual. */
#define _GNU_SOURCE
#include <arpa/inet.h>
#include <dlfcn.h>
#include <netdb.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

typedef int (*getaddrinfo_fn)(const char *, const char *, const struct addrinfo *, struct addrinfo **);

static int is_address(const char *node)
{
    unsigned char buffer[sizeof(struct in6_addr)];
    return inet_pton(AF_INET, node, buffer) == 1 || inet_pton(AF_INET6, node, buffer) == 1;
}

int getaddrinfo(const char *node, const char *service, const struct addrinfo *hints, struct addrinfo **res)
{
    static getaddrinfo_fn next = NULL;
    if (!next)
        next = (getaddrinfo_fn)dlsym(RTLD_NEXT, "getaddrinfo");
    if (node && !is_address(node) && strcmp(node, "localhost") != 0) {
        const char *ms = getenv("STALL_RESOLVER_MS");
        const long wait = ms && *ms ? atol(ms) : 10000;
        struct timespec ts = {wait / 1000, (wait % 1000) * 1000000L};
        while (nanosleep(&ts, &ts) != 0) {
        }
        return EAI_AGAIN;
    }
    return next(node, service, hints, res);
}
