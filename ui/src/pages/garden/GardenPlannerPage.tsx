import { DndContext, type DragEndEvent, type DragStartEvent, useSensor, useSensors } from '@dnd-kit/core';
import { Download, LayoutGrid, Leaf, Plus, ZoomIn, ZoomOut } from 'lucide-react';
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';

import { pageHeadingId } from '../../lib/pageFocus';
import type { Bed, Crop, Planting } from '../../lib/shapes';
import { usePageWrite } from '../../lib/usePageWrite';
import { Button } from '../../widgets/Button';
import { Input, Select } from '../../widgets/fields';
import { BedDialog } from './BedDialog';
import { BedKeyboardSensor } from './bedKeyboardSensor';
import type { CropDrag } from './CropChip';
import { CropDialog } from './CropDialog';
import { CropPalette } from './CropPalette';
import { bedByOverlap, chipActivation, ChipPointerSensor, scrollingAreasHolding } from './dragAndDrop';
import { exportGardenPng } from './exportGardenPng';
import { GardenMap } from './GardenMap';
import { gardenPicture } from './gardenPicture';
import { plannerAnnouncements, plannerInstructions } from './plannerAnnouncements';
import type { PlantingDrag } from './PlantingChip';
import { cropsPassingFilter, plannerYears } from './plannerChoices';
import { zoomIn, zoomOut, zoomPercent } from './plannerGeometry';
import { useGardenData } from './useGardenData';

interface DialogState<T> {
  open: boolean;
  target: T | null;
}

export function GardenPlannerPage() {
  const [year, setYear] = useState(() => new Date().getFullYear());
  const [zoom, setZoom] = useState(1);
  const [filter, setFilter] = useState('');
  const [bedDialog, setBedDialog] = useState<DialogState<Bed>>({ open: false, target: null });
  const [cropDialog, setCropDialog] = useState<DialogState<Crop>>({ open: false, target: null });
  const { beds, crops, plantings, plantingsByBed, loading } = useGardenData(year);
  const sensors = useSensors(useSensor(ChipPointerSensor, chipActivation), useSensor(BedKeyboardSensor));
  const dragged = useRef<Element | null>(null);
  const autoScroll = useMemo(() => scrollingAreasHolding(dragged), []);

  const plant = usePageWrite(
    'upsert_planting',
    ({ crop, bed }: { crop: Crop; bed: Bed }) => ({
      payload: {
        id: null,
        crop_id: crop.id,
        bed_id: bed.id,
        year,
        seed_start_date: null,
        transplant_date: null,
        planting_date: null,
        expected_harvest_start: null,
        expected_harvest_end: null,
        actual_harvest_date: null,
        quantity_planted: null,
        notes: '',
      },
    }),
    { keysFor: (planting) => ({ year: planting.year }) },
  );
  const move = usePageWrite(
    'set_planting_bed',
    ({ planting, bed }: { planting: Planting; bed: Bed }) => ({ plantingId: planting.id, bedId: bed.id }),
    { keysFor: (moved) => ({ year: moved.year }) },
  );
  // A planting moved by the keyboard is drawn anew in its new bed, and the focus it had would be
  // lost with the old chip: it goes to the new one.
  const movedChip = useRef<number | null>(null);
  useEffect(() => {
    const id = movedChip.current;
    if (id === null) return;
    const chip = document.querySelector<HTMLElement>(`[data-planting-id="${id}"]`);
    if (chip && (document.activeElement === document.body || document.activeElement === null)) {
      movedChip.current = null;
      chip.focus();
    }
  }, [plantingsByBed]);
  const { mutate: removePlanting } = usePageWrite('delete_planting', (planting: Planting) => ({ id: planting.id }), {
    keysFor: (_, planting) => ({ year: planting.year }),
  });

  const onDragStart = ({ activatorEvent }: DragStartEvent) => {
    dragged.current = activatorEvent?.target instanceof Element ? activatorEvent.target : null;
  };
  const onDragEnd = ({ active, over }: DragEndEvent) => {
    dragged.current = null;
    const bed = (over?.data.current as { bed: Bed } | undefined)?.bed;
    if (!bed) return;
    const drag = active.data.current as CropDrag | PlantingDrag | undefined;
    if (drag?.kind === 'crop') plant.mutate({ crop: drag.crop, bed });
    else if (drag?.kind === 'planting') {
      movedChip.current = drag.planting.id;
      move.mutate({ planting: drag.planting, bed });
    }
  };

  const openBed = useCallback((target: Bed | null) => setBedDialog({ open: true, target }), []);
  const openCrop = useCallback((target: Crop | null) => setCropDialog({ open: true, target }), []);
  const shownCrops = cropsPassingFilter(crops, filter);

  return (
    <DndContext
      sensors={sensors}
      collisionDetection={bedByOverlap}
      autoScroll={autoScroll}
      onDragStart={onDragStart}
      onDragEnd={onDragEnd}
      onDragCancel={() => (dragged.current = null)}
      accessibility={{ announcements: plannerAnnouncements, screenReaderInstructions: plannerInstructions }}
    >
      <div className="flex h-full flex-col">
        <div className="flex items-center gap-3 border-b px-4 py-2">
          <LayoutGrid className="size-5 text-primary" />
          <h1 id={pageHeadingId} className="text-lg font-semibold">Garden Planning</h1>
          {/* The caption alone names the drop-down: the label's own text adds the chosen option. */}
          <label className="ml-4 flex items-center gap-2 text-xs text-muted-foreground">
            Year
            <Select aria-label="Year" className="h-8 w-24" value={year} onChange={(e) => setYear(Number(e.target.value))}>
              {plannerYears.map((y) => (
                <option key={y} value={y}>
                  {y}
                </option>
              ))}
            </Select>
          </label>
          <div className="ml-auto flex items-center gap-1">
            <Button variant="ghost" size="icon" aria-label="Zoom out" onClick={() => setZoom(zoomOut)}>
              <ZoomOut className="size-4" />
            </Button>
            <div className="w-12 text-center text-sm tabular-nums" data-testid="zoom">
              {zoomPercent(zoom)}
            </div>
            <Button variant="ghost" size="icon" aria-label="Zoom in" onClick={() => setZoom(zoomIn)}>
              <ZoomIn className="size-4" />
            </Button>
            <Button
              variant="outline"
              size="sm"
              className="ml-2"
              onClick={() => void exportGardenPng(loading ? null : gardenPicture(beds, plantingsByBed), year)}
            >
              <Download className="size-4" />
              Export PNG
            </Button>
          </div>
        </div>
        <div className="flex min-h-0 flex-1">
          <aside aria-label="Crops and beds" className="flex w-64 shrink-0 flex-col gap-2 border-r p-3">
            <div className="flex items-center gap-2">
              <Leaf className="size-4 text-primary" />
              <h2 className="text-sm font-semibold">Crop palette</h2>
              <Button variant="ghost" size="icon" className="ml-auto size-7" aria-label="Add crop" onClick={() => openCrop(null)}>
                <Plus className="size-4" />
              </Button>
            </div>
            <Input placeholder="Filter…" value={filter} onChange={(e) => setFilter(e.target.value)} />
            <CropPalette crops={crops} shown={shownCrops} onEdit={openCrop} />
            <div className="flex items-center gap-2 pt-1">
              <h2 className="text-sm font-semibold">Beds</h2>
              <Button variant="ghost" size="icon" className="ml-auto size-7" aria-label="Add bed" onClick={() => openBed(null)}>
                <Plus className="size-4" />
              </Button>
            </div>
            <div className="flex max-h-40 flex-col gap-0.5 overflow-y-auto" data-testid="bed-list">
              {beds.length === 0 ? (
                <p className="text-xs text-muted-foreground">No beds yet.</p>
              ) : (
                beds.map((bed) => (
                  <button
                    key={bed.id}
                    type="button"
                    className="flex w-full items-center gap-2 rounded-md px-2 py-1 text-left text-sm hover:bg-accent"
                    onClick={() => openBed(bed)}
                  >
                    <span className="min-w-0 flex-1 truncate">{bed.name}</span>
                    <span className="shrink-0 text-xs text-muted-foreground">
                      {bed.length_ft}×{bed.width_ft}
                    </span>
                  </button>
                ))
              )}
            </div>
            <p className="border-t pt-2 text-xs text-muted-foreground" data-testid="planting-count">
              {plantings.length} {plantings.length === 1 ? 'planting' : 'plantings'} in {year}
            </p>
          </aside>
          <div className="min-w-0 flex-1 p-4">
            {loading ? (
              <p className="text-sm text-muted-foreground">Loading garden…</p>
            ) : (
              <GardenMap
                year={year}
                beds={beds}
                plantingCount={plantings.length}
                plantingsByBed={plantingsByBed}
                onEditBed={openBed}
                onRemovePlanting={removePlanting}
                zoom={zoom}
              />
            )}
          </div>
        </div>
      </div>
      <BedDialog open={bedDialog.open} bed={bedDialog.target} onClose={() => setBedDialog((d) => ({ ...d, open: false }))} />
      <CropDialog open={cropDialog.open} crop={cropDialog.target} onClose={() => setCropDialog((d) => ({ ...d, open: false }))} />
    </DndContext>
  );
}
