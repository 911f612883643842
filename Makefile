# make run       — install what is missing, build, start the till
# make test      — install what is missing, build, run every test in a private secure-store session
#                  (SANITIZE=ON: the same under AddressSanitizer and UndefinedBehaviorSanitizer,
#                  in its own build folder; CI runs it so)
# make test-asan — make test SANITIZE=ON
# make test-asan-series — the sanitized suite RUNS times in a row (default 10) with the machine
#                  loaded (ctest at four times the cores, fewer where memory is short),
#                  stopping at the first red run
# make test-asan-core — only the Qt-free readers (money, decimals, JSON, receipts, ESC/POS)
#                  under the same sanitizers: a quick check of a change to them
# make include-check — build, then compile the C++ files a change touches again without the
#                  precompiled headers, so a file that builds only thanks to them fails (CI runs it)
# make fake-server — the demo pharmacy's business server on this computer, to pair a till by hand
# make demo      — the demo pharmacy's server and the till against it, in a throw-away data
#                  folder: the way to try everything by hand; closing the till stops the server
# CMAKE_ARGS passes options to the configure step (CI: -DPOS_WERROR=ON -DPOS_DEBUG_INFO=OFF).
# The compiler is clang 16 (CXX_COMPILER); a build folder configured with another one is
# configured again from scratch.
SANITIZE ?= OFF
ASAN_BUILD ?= build-asan
ifeq ($(SANITIZE),ON)
BUILD ?= $(ASAN_BUILD)
BUILD_ARGS := -DPOS_SANITIZE=ON -DPOS_PCH=ON
else
BUILD ?= build
BUILD_ARGS := -DPOS_SANITIZE=OFF
endif
JOBS ?= $(shell nproc)
RUNS ?= 10
CMAKE_ARGS ?=
CXX_COMPILER ?= clang++-16

.PHONY: deps configure build run test asan-configure asan-build test-asan test-asan-series test-asan-core bench format-check include-check clean fake-server demo

deps:
	@bash scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_CXX_COMPILER=$(CXX_COMPILER) $(BUILD_ARGS) $(CMAKE_ARGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	bash scripts/run-till $(BUILD)/runner/RovalenPOS

test: build
	bash scripts/test-session ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

asan-configure:
	@$(MAKE) --no-print-directory configure SANITIZE=ON BUILD=$(ASAN_BUILD)

asan-build:
	@$(MAKE) --no-print-directory build SANITIZE=ON BUILD=$(ASAN_BUILD)

test-asan:
	@$(MAKE) --no-print-directory test SANITIZE=ON BUILD=$(ASAN_BUILD)

test-asan-series: asan-build
	bash scripts/test-asan-series $(ASAN_BUILD) $(RUNS)

test-asan-core: asan-configure
	@cmake --build $(ASAN_BUILD) --target core_tests hardware_tests -j $(JOBS)
	bash scripts/test-session $(ASAN_BUILD)/tests/core_tests --gtest_brief=1
	bash scripts/test-session $(ASAN_BUILD)/tests/hardware_tests --gtest_brief=1

fake-server: configure
	@cmake --build $(BUILD) --target fake-business-server -j $(JOBS)
	$(BUILD)/tests/fake-business-server

demo: build
	bash scripts/run-demo $(BUILD)/tests/fake-business-server $(BUILD)/runner/RovalenPOS

bench: build
	@for b in $(BUILD)/bench/*_bench; do [ -x "$$b" ] && "$$b"; done; true

format-check:
	@bash scripts/check-format

include-check: build
	@python3 scripts/check-includes $(BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
