# Browser build of the engine layer and the game, linked with the headless smoke run.
# Driven by scripts/wasm-check.sh; incremental through the compiler's dependency files.
#   make -f scripts/wasm/wasm.mk OUT=build-wasm INCLUDE_DIR=build-wasm/include

OUT ?= build-wasm
INCLUDE_DIR ?= $(OUT)/include
CXX := em++

# The window and the command-line front end are not part of this build.
SOURCES := $(sort $(shell find src -name '*.cpp' -not -path 'src/platform/sdl/*' -not -path 'src/app/*'))
GENERATED := $(OUT)/generated/EmbeddedData.cpp
SMOKE := scripts/wasm/SmokeRun.cpp

OBJECTS := $(patsubst %.cpp,$(OUT)/obj/%.o,$(SOURCES) $(SMOKE)) $(OUT)/obj/generated/EmbeddedData.o
TARGET := $(OUT)/rangemerge-smoke.js

# Threads: the kits own worker threads and hand work over through condition variables, so the
# build uses real pthreads (Web Workers). The pool is filled before main() runs; a thread started
# beyond it would wait for the main thread to yield, which a blocking handshake never does, so
# such a start fails at once (std::system_error) instead of hanging.
THREAD_FLAGS := -pthread
TAILCALL := -mtail-call
# Our code is warning-free or it fails; library headers come in as system headers. clang 14 flags
# every co_await as deprecated because libc++ 13 offers only <experimental/coroutine>: nothing
# our code could change, so that one warning is off.
CXXFLAGS := -std=c++20 -O1 -g0 -ffp-contract=off -fexceptions $(THREAD_FLAGS) $(TAILCALL) \
            -Wall -Wextra -Wpedantic -Werror -Wno-deprecated-experimental-coroutine \
            -Isrc -isystem $(INCLUDE_DIR)
LDFLAGS := -O1 -fexceptions $(THREAD_FLAGS) $(TAILCALL) -sPTHREAD_POOL_SIZE=8 -sPTHREAD_POOL_SIZE_STRICT=2 -sEXIT_RUNTIME=1 \
           -sALLOW_MEMORY_GROWTH=1 -Wno-pthreads-mem-growth -sASSERTIONS=1 -sENVIRONMENT=node,worker

# Objects are rebuilt when the flags change, and the program relinked when the flags or the set of
# sources change (a removed source leaves no newer object behind to trigger it).
FLAGS_STAMP := $(OUT)/flags.txt
LINK_STAMP := $(OUT)/link.txt
stamp = $(shell mkdir -p $(OUT); echo '$(2)' | cmp -s - $(1) || echo '$(2)' > $(1))
$(call stamp,$(FLAGS_STAMP),$(CXX) $(CXXFLAGS))
$(call stamp,$(LINK_STAMP),$(LDFLAGS) $(OBJECTS))

.PHONY: all objects
all: $(TARGET)
objects: $(OBJECTS)

$(TARGET): $(OBJECTS) $(LINK_STAMP)
	@echo "wasm: linking $@"
	@$(CXX) $(LDFLAGS) $(OBJECTS) -o $@

$(OUT)/obj/%.o: %.cpp $(FLAGS_STAMP)
	@mkdir -p $(dir $@)
	@echo "wasm: compiling $<"
	@$(CXX) $(CXXFLAGS) -MMD -MP -c $< -o $@

$(OUT)/obj/generated/EmbeddedData.o: $(GENERATED) $(FLAGS_STAMP)
	@mkdir -p $(dir $@)
	@echo "wasm: compiling $<"
	@$(CXX) $(CXXFLAGS) -MMD -MP -c $< -o $@

-include $(OBJECTS:.o=.d)
