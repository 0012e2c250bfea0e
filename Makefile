# The project's commands. `make test` and `make run` work on a fresh Debian 12 machine; `make`
# alone lists them all.
.PHONY: help deps test test-build ci-time run run-build install uninstall package bench fuzz clean

DEBUG_DIR   := build/debug
RUN_DIR     := build/run
RELEASE_DIR := build/release
FUZZ_DIR    := build/fuzz
PACKAGE_DIR := build/package
FUZZ_SECONDS ?= 600
CMAKE_GEN   := -G Ninja
# Where `make install` puts the program and `make uninstall` takes it away from.
PREFIX      ?= $(HOME)/.local

help:
	@echo 'make run         build and start the application on a scratch profile (build/run/scratch)'
	@echo 'make install     build and install it to $$PREFIX (now $(PREFIX)); PREFIX=/usr/local for everyone'
	@echo 'make uninstall   remove what make install put in $$PREFIX (your history stays)'
	@echo 'make package     build the Debian package in $(PACKAGE_DIR) and check it with lintian'
	@echo 'make test        build the sanitized Debug build and run every test'
	@echo 'make ci-time     time make test from a fresh clone (CORES=0,1 pins it to two cores)'
	@echo 'make bench       build a Release build and run the benchmarks'
	@echo 'make bench-peer  measure the application beside CopyQ (ITEMS, ROUNDS, IDLE_SECONDS)'
	@echo 'make bench-flood ping the library through a 10 MB/s copy flood, open and closed (ROUNDS, CORES)'
	@echo 'make fuzz        build and run the fuzz targets with clang-16 (FUZZ_SECONDS, FUZZ_TIMEOUT)'
	@echo 'make deps        install the Debian packages the project needs'
	@echo 'make clean       remove every build (build/)'

deps:
	@scripts/install-deps

test: test-build
	scripts/run-tests $(DEBUG_DIR)

# Line tables (-g1) are all the sanitizers' reports need, at a fraction of full debug information.
# One compile per processor: Ninja's own default of two more kept two compiles waiting on each
# processor, and the compiles, each faulting in a large precompiled header or parsing Qt, then
# evicted each other's pages and caches. On two processors beside a busy machine the same 80
# header checks took 191-208 s of CPU at two jobs against 233-263 s at four, and less wall time.
test-build: deps
	cmake -S . -B $(DEBUG_DIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
	      -DPELLMAR_SANITIZE=ON -DPELLMAR_WERROR=ON -DPELLMAR_BUILD_TESTS=ON
	cmake --build $(DEBUG_DIR) --parallel $(shell nproc)

# What CI costs: `make test` from a fresh clone of HEAD, timed by phase. CORES=0,1 pins it to
# two cores, as the smallest CI machine has.
ci-time: deps
	scripts/ci-time $(if $(CORES),--cores $(CORES))

# The build `make run`, `make install` and `make package` share: the programs and every other
# file an installation holds, nothing else.
run-build: deps
	cmake -S . -B $(RUN_DIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELLMAR_BUILD_TESTS=OFF
	cmake --build $(RUN_DIR) --target PellmarInstallSet

run: run-build
	scripts/run-app $(RUN_DIR)/app/pellmar-clipboard

install: run-build
	scripts/install-app install $(RUN_DIR) "$(PREFIX)"

uninstall:
	scripts/install-app uninstall $(RUN_DIR) "$(PREFIX)"

package: run-build
	@scripts/install-deps --package
	cd $(RUN_DIR) && cpack -G DEB -B "$(CURDIR)/$(PACKAGE_DIR)"
	dpkg-deb --contents $(PACKAGE_DIR)/*.deb
	lintian --info $(PACKAGE_DIR)/*.deb

bench: deps
	cmake -S . -B $(RELEASE_DIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release \
	      -DPELLMAR_BUILD_TESTS=OFF -DPELLMAR_BUILD_BENCH=ON
	cmake --build $(RELEASE_DIR)
	scripts/run-benchmarks $(RELEASE_DIR)

# libFuzzer targets under clang-16 (only this command needs clang), linking the project's own
# libraries built again with coverage. Inputs that crash again on their own are written to
# tests/data/<area>/regress/, which `make test` replays.
fuzz:
	@scripts/install-deps --fuzz
	cmake -S fuzz -B $(FUZZ_DIR) $(CMAKE_GEN) -DCMAKE_CXX_COMPILER=clang++-16 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	      -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1"
	cmake --build $(FUZZ_DIR)
	scripts/run-fuzz $(FUZZ_DIR) $(FUZZ_SECONDS)

clean:
	rm -rf build

# The application and CopyQ side by side on the same history, each in an isolated X session,
# measured from outside; writes build/release/peer/peer-table.md. CopyQ is installed from Debian
# by bench/peer/run-peer itself. ITEMS, ROUNDS and IDLE_SECONDS make smaller runs; CORES=2,3 pins
# both programs to other processors than the default 0,1.
.PHONY: bench-peer
bench-peer: deps
	cmake -S . -B $(RELEASE_DIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release \
	      -DPELLMAR_BUILD_TESTS=OFF -DPELLMAR_BUILD_BENCH=ON
	cmake --build $(RELEASE_DIR) --target peer_session pellmar-clipboard
	bench/peer/run-peer --build $(RELEASE_DIR) $(if $(ITEMS),--items $(ITEMS)) \
	      $(if $(ROUNDS),--rounds $(ROUNDS)) $(if $(IDLE_SECONDS),--idle-seconds $(IDLE_SECONDS)) \
	      $(if $(CORES),--cores $(CORES))

# A copy flood of 10 MB/s from another X client while the library's window is pinged, with the
# library open and closed, each run in an isolated X session; see bench/peer/run-flood.
.PHONY: bench-flood
bench-flood: deps
	cmake -S . -B $(RELEASE_DIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release \
	      -DPELLMAR_BUILD_TESTS=OFF -DPELLMAR_BUILD_BENCH=ON
	cmake --build $(RELEASE_DIR) --target flood_session pellmar-clipboard
	bench/peer/run-flood --build $(RELEASE_DIR) $(if $(ROUNDS),--rounds $(ROUNDS)) $(if $(CORES),--cores $(CORES))
