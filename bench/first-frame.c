// A preloaded timer of the start: the time from the process's start (this library's constructor,
// run before the program's own) to its first presented window frame, written to stderr as
// "first frame: N ms". SDL_RenderPresent is looked up in the library behind this one.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <time.h>

static struct timespec started;

__attribute__((constructor)) static void Start(void)
{
    clock_gettime(CLOCK_MONOTONIC, &started);
}

void SDL_RenderPresent(void* renderer)
{
    static void (*present)(void*);
    static int shown;
    if (present == NULL)
    {
        present = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
    }
    present(renderer);
    if (!shown)
    {
        struct timespec now;
        clock_gettime(CLOCK_MONOTONIC, &now);
        shown = 1;
        fprintf(stderr, "first frame: %.1f ms\n",
                (double)(now.tv_sec - started.tv_sec) * 1e3 + (double)(now.tv_nsec - started.tv_nsec) / 1e6);
    }
}
