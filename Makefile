# make run       — install what is missing, build, start the till
# make test      — install what is missing, build, run every test in a private secure-store session
# make test-asan — the same suite built with AddressSanitizer and UndefinedBehaviorSanitizer, in
#                  its own build folder ($(ASAN_BUILD)), without precompiled headers; warnings
#                  stay warnings there (the plain build checks them, and GCC 12 warns falsely
#                  under the sanitizers)
# make test-asan-series — the sanitized suite RUNS times in a row (default 10) with the machine
#                  loaded (ctest at four times the cores, fewer where memory is short),
#                  stopping at the first red run
# make test-asan-core — only the Qt-free readers (money, decimals, JSON, receipts, ESC/POS)
#                  under the same sanitizers: small enough for CI
# make fake-server — the demo pharmacy's business server on this computer, to pair a till by hand
# make demo      — the demo pharmacy's server and the till against it, in a throw-away data
#                  folder: the way to try everything by hand; closing the till stops the server
# CMAKE_ARGS passes options to the configure step (CI: -DPOS_WERROR=ON -DPOS_DEBUG_INFO=OFF).
# The compiler is clang 16 (CXX_COMPILER); a build folder configured with another one is
# configured again from scratch.
BUILD ?= build
ASAN_BUILD ?= build-asan
JOBS ?= $(shell nproc)
RUNS ?= 10
CMAKE_ARGS ?=
CXX_COMPILER ?= clang++-16

.PHONY: deps configure build run test asan-configure asan-build test-asan test-asan-series test-asan-core bench format-check clean fake-server demo

deps:
	@bash scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_CXX_COMPILER=$(CXX_COMPILER) $(CMAKE_ARGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	bash scripts/run-till $(BUILD)/runner/RovalenPOS

test: build
	bash scripts/test-session ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

asan-configure: deps
	@cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_CXX_COMPILER=$(CXX_COMPILER) -DPOS_SANITIZE=ON -DPOS_PCH=OFF -DPOS_WERROR=OFF >/dev/null

asan-build: asan-configure
	@cmake --build $(ASAN_BUILD) -j $(JOBS)

test-asan: asan-build
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizer/lsan.supp \
	  bash scripts/test-session ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

test-asan-series: asan-build
	bash scripts/test-asan-series $(ASAN_BUILD) $(RUNS)

test-asan-core: asan-configure
	@cmake --build $(ASAN_BUILD) --target core_tests hardware_tests -j $(JOBS)
	$(ASAN_BUILD)/tests/core_tests --gtest_brief=1
	$(ASAN_BUILD)/tests/hardware_tests --gtest_brief=1

fake-server: configure
	@cmake --build $(BUILD) --target fake-business-server -j $(JOBS)
	$(BUILD)/tests/fake-business-server

demo: build
	bash scripts/run-demo $(BUILD)/tests/fake-business-server $(BUILD)/runner/RovalenPOS

bench: build
	@for b in $(BUILD)/bench/*_bench; do [ -x "$$b" ] && "$$b"; done; true

format-check:
	@bash scripts/check-format

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
