# Front door of the build. `make run` plays, `make test` tests; both install what is missing.
BUILD ?= build
TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
WERROR ?= $(or $(RANGEMERGE_WERROR),OFF)
ARGS ?=

CMAKE_FLAGS = -DCMAKE_BUILD_TYPE=$(TYPE) -DRANGEMERGE_WERROR=$(WERROR)

.PHONY: all deps build run test bench balance wasm-check clean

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

clean:
	rm -rf $(BUILD) build-wasm
