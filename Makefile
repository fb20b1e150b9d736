# The two commands of the README: `make run` and `make test`.
BUILD ?= build
# The tests built once more with the address and undefined-behaviour sanitizers; any finding
# fails the run.
SANITIZE_BUILD ?= build-asan
JOBS ?= $(shell nproc)

SANITIZE_FLAGS := -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all
# Leaks that system libraries keep on purpose are theirs, not findings of ours.
SANITIZE_ENV := LSAN_OPTIONS=suppressions=$(CURDIR)/tests/support/lsan-suppressions.txt \
  UBSAN_OPTIONS=print_stacktrace=1

.PHONY: deps configure build run test unit-test sanitize-configure sanitize-build sanitize-test \
  bench format clean

deps:
	./scripts/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD) -G Ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/plinkwhirl

test: unit-test sanitize-test

unit-test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

sanitize-configure: deps
	cmake -S . -B $(SANITIZE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug \
	  -DCMAKE_C_FLAGS="-O1 $(SANITIZE_FLAGS)" -DCMAKE_CXX_FLAGS="-O1 $(SANITIZE_FLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$(SANITIZE_FLAGS)"

# The art is packed by a tool of the same build, so the build runs under the same options.
sanitize-build: sanitize-configure
	$(SANITIZE_ENV) cmake --build $(SANITIZE_BUILD) -j $(JOBS)

sanitize-test: sanitize-build
	$(SANITIZE_ENV) ctest --test-dir $(SANITIZE_BUILD) --output-on-failure -j $(JOBS)

bench: build
	./$(BUILD)/bench/plinkwhirl-bench

format:
	find src tests bench tools -name '*.h' -o -name '*.cpp' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD)
