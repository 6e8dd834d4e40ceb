# The browser build of the whole game (window front end included), linked with SDL2 for WebAssembly
# into a static site. Driven by scripts/web/build.sh; incremental through the compiler's dependency
# files.
#   make -f scripts/web/web.mk OUT=build/web-build SITE=build/web SDL2_PREFIX=... FONT=...

OUT ?= build/web-build
SITE ?= build/web
TEST_SITE ?= build/web-test
INCLUDE_DIR ?= $(OUT)/include
SDL2_PREFIX ?=
FONT ?= /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
CXX := em++

# Everything but the desktop's main(); the page has its own.
SOURCES := $(sort $(shell find src -name '*.cpp' -not -path 'src/app/main.cpp'))
GENERATED := $(OUT)/generated/EmbeddedData.cpp
MAIN := web/WebMain.cpp

OBJECTS := $(patsubst %.cpp,$(OUT)/obj/%.o,$(SOURCES)) $(OUT)/obj/generated/EmbeddedData.o
MAIN_OBJECT := $(OUT)/obj/web/WebMain.o
TEST_MAIN_OBJECT := $(OUT)/obj/web/WebMain.test.o

# No threads: shared memory needs a cross-origin isolated page, and the page runs from any static
# host. The kits' workers run their jobs inline on the main loop then. Routines need tail calls
# (symmetric transfer between coroutines).
CXXFLAGS := -std=c++20 -O2 -g0 -ffp-contract=off -fexceptions -mtail-call \
            -Wall -Wextra -Wpedantic -Werror -Wno-deprecated-experimental-coroutine \
            -Isrc -isystem $(INCLUDE_DIR) -isystem $(SDL2_PREFIX)/include/SDL2
# Opening audio in the browser needs these two library functions, which SDL2's audio code calls
# without declaring them (it resumes the audio context on the first touch or key).
LDFLAGS := -O2 -fexceptions -mtail-call -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB \
           -sEXIT_RUNTIME=0 -lidbfs.js \
           "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=['\$$autoResumeAudioContext','\$$dynCall']" \
           --pre-js web/storage.js --preload-file $(FONT)@/fonts/DejaVuSans.ttf
# The test build lets the browser test call its hooks and reach the file system.
TEST_LDFLAGS := "-sEXPORTED_RUNTIME_METHODS=['ccall','UTF8ToString','FS']"
LIBS := $(SDL2_PREFIX)/lib/libSDL2.a

FLAGS_STAMP := $(OUT)/flags.txt
LINK_STAMP := $(OUT)/link.txt
stamp = $(shell mkdir -p $(OUT); echo '$(2)' | cmp -s - $(1) || echo '$(2)' > $(1))
$(call stamp,$(FLAGS_STAMP),$(CXX) $(CXXFLAGS))
$(call stamp,$(LINK_STAMP),$(LDFLAGS) $(TEST_LDFLAGS) $(OBJECTS) $(LIBS))

PAGE_FILES := web/index.html web/page.js web/storage.js

.PHONY: all site test-site objects
all: site test-site
objects: $(OBJECTS) $(MAIN_OBJECT) $(TEST_MAIN_OBJECT)
site: $(SITE)/rangemerge.js $(SITE)/index.html $(SITE)/page.js
test-site: $(TEST_SITE)/rangemerge.js $(TEST_SITE)/index.html $(TEST_SITE)/page.js

$(SITE)/rangemerge.js: $(OBJECTS) $(MAIN_OBJECT) $(LIBS) $(LINK_STAMP) web/storage.js $(FONT)
	@mkdir -p $(dir $@)
	@echo "web: linking $@"
	@$(CXX) $(LDFLAGS) $(OBJECTS) $(MAIN_OBJECT) $(LIBS) -o $@

$(TEST_SITE)/rangemerge.js: $(OBJECTS) $(TEST_MAIN_OBJECT) $(LIBS) $(LINK_STAMP) web/storage.js $(FONT)
	@mkdir -p $(dir $@)
	@echo "web: linking $@ (with the test hooks)"
	@$(CXX) $(LDFLAGS) $(TEST_LDFLAGS) $(OBJECTS) $(TEST_MAIN_OBJECT) $(LIBS) -o $@

$(SITE)/%: web/%
	@mkdir -p $(dir $@)
	@cp $< $@

$(TEST_SITE)/%: web/%
	@mkdir -p $(dir $@)
	@cp $< $@

$(OUT)/obj/%.o: %.cpp $(FLAGS_STAMP)
	@mkdir -p $(dir $@)
	@echo "web: compiling $<"
	@$(CXX) $(CXXFLAGS) -MMD -MP -c $< -o $@

$(TEST_MAIN_OBJECT): $(MAIN) $(FLAGS_STAMP)
	@mkdir -p $(dir $@)
	@echo "web: compiling $< (with the test hooks)"
	@$(CXX) $(CXXFLAGS) -DRANGEMERGE_WEB_TEST_HOOKS -MMD -MP -c $< -o $@

$(OUT)/obj/generated/EmbeddedData.o: $(GENERATED) $(FLAGS_STAMP)
	@mkdir -p $(dir $@)
	@echo "web: compiling $<"
	@$(CXX) $(CXXFLAGS) -MMD -MP -c $< -o $@

-include $(OBJECTS:.o=.d) $(MAIN_OBJECT:.o=.d) $(TEST_MAIN_OBJECT:.o=.d)
