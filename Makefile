# Front door of the build. `make run` plays, `make test` tests; both install what is missing.
BUILD ?= build
TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
WERROR ?= $(or $(RANGEMERGE_WERROR),OFF)
ARGS ?=

CMAKE_FLAGS = -DCMAKE_BUILD_TYPE=$(TYPE) -DRANGEMERGE_WERROR=$(WERROR)

.PHONY: all deps build run test test-sanitize fuzz bench balance wasm-check web serve web-test web-bench format format-check clean

all: build

deps:
	@bash scripts/install-deps.sh build

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: deps $(BUILD)/CMakeCache.txt
	cmake $(CMAKE_FLAGS) $(BUILD) >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/rangemerge $(ARGS)

test:
	@bash scripts/install-deps.sh test
	@$(MAKE) --no-print-directory build
	cd $(BUILD) && ctest --output-on-failure --no-tests=error -j $(JOBS) --timeout 120

# The whole suite under AddressSanitizer and UndefinedBehaviorSanitizer, then the threaded parts
# (dispatcher, advertisement kit, analytics, audio) under ThreadSanitizer. No suppressions.
SANITIZE_ENV = ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1 \
               TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
THREADED_TESTS = Dispatcher|KitsAds|KitsAnalytics|KitsNotification|KitsHouseAdView|AdsManager|Analytics|Audio|UtilAdsButton

test-sanitize:
	@bash scripts/install-deps.sh test
	cmake -S . -B $(BUILD)-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRANGEMERGE_WERROR=$(WERROR) \
	      -DRANGEMERGE_SANITIZE=address,undefined >/dev/null
	cmake --build $(BUILD)-asan -j $(JOBS)
	cd $(BUILD)-asan && $(SANITIZE_ENV) ctest --output-on-failure --no-tests=error -j $(JOBS) --timeout 300
	cmake -S . -B $(BUILD)-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRANGEMERGE_WERROR=$(WERROR) \
	      -DRANGEMERGE_SANITIZE=thread >/dev/null
	cmake --build $(BUILD)-tsan -j $(JOBS) --target rangemerge_tests rangemerge_frontend_tests
	cd $(BUILD)-tsan && $(SANITIZE_ENV) ctest --output-on-failure --no-tests=error -j $(JOBS) --timeout 300 \
	      -R '$(THREADED_TESTS)'

# libFuzzer on the save loader and each designer table's parser (clang, ASan+UBSan), FUZZ_SECONDS
# (default 60) each, JOBS at a time, seeded with real saves.
fuzz:
	@bash scripts/install-deps.sh fuzz
	@$(MAKE) --no-print-directory build
	JOBS=$(JOBS) bash scripts/fuzz.sh $(BUILD)-fuzz $(BUILD)

bench:
	@bash scripts/install-deps.sh bench
	@$(MAKE) --no-print-directory build CMAKE_FLAGS="$(CMAKE_FLAGS) -DRANGEMERGE_BENCH=ON" TYPE=Release
	bash bench/run.sh $(BUILD)

# The balance report of the shipped tables (docs/balance): the bots play a day each, headless.
BALANCE_RUNS = --run greedy:24:1-2 --run casual:24:1-2 --run idle:24:1
balance:
	@bash scripts/install-deps.sh sim
	@$(MAKE) --no-print-directory build
	python3 dev-tools/sim $(BALANCE_RUNS) --jobs $(JOBS) --binary $(BUILD)/rangemerge --out docs/balance \
		--title "Balance of the shipped tables" --command "make balance"

wasm-check:
	@bash scripts/install-deps.sh wasm
	bash scripts/wasm-check.sh

# The game in a browser: a static site in $(BUILD)/web/ (SDL2 for WebAssembly is built from Debian's
# source package once per machine and cached in ~/.cache/rangemerge). `make serve` serves it on
# 127.0.0.1 (PORT, default 8080); `make web-test` plays it in Chromium at a phone's viewport;
# `make web-bench` measures its download size, first frame and frame time.
PORT ?= 8080

web:
	@bash scripts/install-deps.sh web
	WEB_BUILD=$(BUILD) JOBS=$(JOBS) bash scripts/web/build.sh

serve: web
	node scripts/web/serve.mjs $(BUILD)/web $(PORT)

web-test: web
	npm ci --prefix web/test --no-audit --no-fund --silent
	node web/test/browser-test.mjs $(BUILD)/web-test

web-bench: web build
	npm ci --prefix web/test --no-audit --no-fund --silent
	node web/test/bench.mjs $(BUILD)/web-test $(BUILD)

# The sources as .clang-format lays them out: `make format` applies it, CI checks it.
FORMATTED = git ls-files '*.cpp' '*.h'

format:
	@bash scripts/install-deps.sh format
	$(FORMATTED) | xargs clang-format -i

format-check:
	@bash scripts/install-deps.sh format
	$(FORMATTED) | xargs clang-format --dry-run --Werror

clean:
	rm -rf $(BUILD) $(BUILD)-asan $(BUILD)-tsan $(BUILD)-fuzz build-wasm
