/* Loaded with LD_PRELOAD: the first N thread starts of the process succeed, N taken
   from KESTRAVON_THREADS_ALLOWED, and every later one fails with EAGAIN, as it does
   when the system's limit of processes is reached. Without the variable, nothing
   changes. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <pthread.h>
#include <stdatomic.h>
#include <stdlib.h>

typedef int (*create_function)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);

static atomic_long started;

int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*start)(void*),
                   void* argument) {
  const char* allowed = getenv("KESTRAVON_THREADS_ALLOWED");
  if (allowed && atomic_fetch_add(&started, 1) >= atol(allowed)) return EAGAIN;
  create_function real = (create_function)dlsym(RTLD_NEXT, "pthread_create");
  if (!real) return EAGAIN;
  return real(thread, attributes, start, argument);
}
