import { useQuery } from '@tanstack/react-query';

import { maintenanceProjectsQuery } from '../../lib/queries/maintenance';
import type { MaintenanceProject } from '../../lib/shapes';

const noProjects: MaintenanceProject[] = [];

/**
 * The projects to choose from, read only while the dialog is open. The dialog itself holds them,
 * so that its drop-down renders again when they arrive and shows the chosen project.
 */
export function useProjectChoices(open: boolean) {
  return useQuery({ ...maintenanceProjectsQuery, enabled: open }).data ?? noProjects;
}

/** A project drop-down's options, "— none —" (the empty value) first. */
export function ProjectOptions({ projects }: { projects: readonly MaintenanceProject[] }) {
  return (
    <>
      <option value="">— none —</option>
      {projects.map((p) => (
        <option key={p.id} value={p.id}>
          {p.title}
        </option>
      ))}
    </>
  );
}

/** The project chosen in the drop-down, or null for "— none —". */
export const projectIdOf = (value: string) => (value === '' ? null : Number(value));
