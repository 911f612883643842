# make run  — install what is missing, build, start the till
# make test — install what is missing, build, run every test in a private secure-store session
# make fake-server — a business server on this computer, to pair a till by hand
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: deps configure build run test bench clean fake-server

deps:
	@bash scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	bash scripts/run-till $(BUILD)/runner/RovalenPOS

test: build
	bash scripts/test-session ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

fake-server: configure
	@cmake --build $(BUILD) --target fake-business-server -j $(JOBS)
	$(BUILD)/tests/fake-business-server

bench: build
	@for b in $(BUILD)/bench/*_bench; do [ -x "$$b" ] && "$$b"; done; true

clean:
	rm -rf $(BUILD)
